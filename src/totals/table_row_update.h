#pragma once

#include "store/row.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace quil {

struct Statement;

// Columns of a table's row and the values an action stores in them, in order.
using ColumnValues = QList<std::pair<QString, QVariant>>;

// The one UPDATE that stores `values` in the table's row; none when there are no
// values. The column names are the program's own; every value is a bound parameter.
QList<Statement> table_row_update(const QString& hall, const QString& table, const ColumnValues& values);

// `row` as it reads once `values` are stored: the same columns, those values in
// place. Lets an action that holds the table's lock go on without reading the row
// it has just written.
Row with_values(const Row& row, const ColumnValues& values);

} // namespace quil
