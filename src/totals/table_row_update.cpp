/*
 * Builds the single UPDATE that writes column values into one Q_master_table row, and makes a copy
 * of a row with such values put in place.
 */
#include "totals/table_row_update.h"

#include "store/database.h"

namespace quil {

QList<Statement> table_row_update(const QString& hall, const QString& table, const ColumnValues& values)
{
    if (values.isEmpty())
        return {};
    QStringList assignments;
    QVariantList params;
    for (const auto& [column, value] : values) {
        assignments << column + QStringLiteral(" = ?");
        params << value;
    }
    // The key parameters follow the SET values, table before hall, matching the order of the WHERE
    // clause's placeholders.
    params << table << hall;
    return {{QStringLiteral("UPDATE Q_master_table SET ") + assignments.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE Masa = ? AND hall_name = ?"),
             params}};
}

Row with_values(const Row& row, const ColumnValues& values)
{
    // An empty row is returned unchanged, because it has no columns in which to place values.
    if (row.empty())
        return row;
    QStringList names;
    QVariantList stored;
    for (qsizetype i = 0; i < row.size(); ++i) {
        names << row.name(i);
        stored << row.at(i);
    }
    auto columns = std::make_shared<const Columns>(names);
    // A column the row lacks is skipped, so no column is ever added. A column listed twice keeps
    // the later value.
    for (const auto& [column, value] : values)
        if (const int position = columns->position(column); position >= 0)
            stored[position] = value;
    return Row(std::move(columns), std::move(stored));
}

} // namespace quil
