#include "terminal/selected_table.h"

namespace quil {

SelectedTable selected_table_of(const QString& number, const Row& row)
{
    SelectedTable table;
    table.number = number;
    if (row.empty())
        return table;
    table.bill_number = row.text(QStringLiteral("Adsno"));
    table.customer = row.text(QStringLiteral("HESADI"));
    table.service_percent = row.text(QStringLiteral("servpercent"));
    table.discount = row.money(QStringLiteral("indtotal"));
    table.subtotal = row.money(QStringLiteral("subtotal"));
    table.advance = row.money(QStringLiteral("on_odeme"));
    // A row read with its queue count; a row as last read while offline may lack it.
    table.lines_waiting = row.has(QStringLiteral("waiting_lines")) && row.number(QStringLiteral("waiting_lines")) > 0;
    return table;
}

} // namespace quil
