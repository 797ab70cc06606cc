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

// A hall: its Q_Admin row.
void add_hall(Database& db, const QString& hall, QVariantMap columns = {});
inline void add_hall(TestTerminal& tt, const QString& hall, QVariantMap columns = {})
{
    add_hall(tt.database.db(), hall, std::move(columns));
}

// A free table of the hall at place `sira` of the grid, unless `columns` names its place.
void add_table(Database& db, const QString& hall, const QString& masa, int sira, QVariantMap columns = {});
inline void add_table(TestTerminal& tt, const QString& hall, const QString& masa, int sira, QVariantMap columns = {})
{
    add_table(tt.database.db(), hall, masa, sira, std::move(columns));
}

} // namespace quil::test
