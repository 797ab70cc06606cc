#pragma once

#include "test_terminal.h"

#include <QString>
#include <QVariantMap>

namespace quil::test {

// The values a fixture row holds in the columns its test leaves out, for the tables
// the fixtures fill (none for the others): a hall with nothing switched on, a free
// table as a closing leaves it, a tea ordered at noon.
const QVariantMap& row_defaults(const QString& table);

// `given`, plus those of `defaults` it does not name.
QVariantMap with_defaults(QVariantMap given, const QVariantMap& defaults);

// Inserts one row into `table`: the columns given, the table's defaults for the rest.
void insert_row(Database& db, const QString& table, const QVariantMap& columns);
inline void insert_row(TestTerminal& tt, const QString& table, const QVariantMap& columns)
{
    insert_row(tt.database.db(), table, columns);
}

} // namespace quil::test
