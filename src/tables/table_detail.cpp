/*
 * Turns the selected table's row and order lines, freshly reloaded from the database, into the
 * detail screen's text rows, with amounts shown grouped.
 */
#include "tables/table_detail.h"

#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

TableDetail load_table_detail(Terminal& t)
{
    TableDetail detail;
    const Row& table = load_table_row(t);
    // A table with no row leaves the first list empty; its order lines are still listed, in QD_ID
    // order.
    if (!table.empty())
        detail.table.append({table.text(QStringLiteral("hall_name")), table.text(QStringLiteral("Masa")),
                             table.text(QStringLiteral("HESADI")), table.money(QStringLiteral("subtotal")).grouped()});
    for (const Row& line : load_order_lines(t))
        detail.lines.append({line.text(QStringLiteral("ReceteAdi")), line.text(QStringLiteral("ozellik")),
                             line.text(QStringLiteral("adet")), line.money(QStringLiteral("total")).grouped(),
                             line.text(QStringLiteral("sip_time")), line.text(QStringLiteral("waiter"))});
    return detail;
}

} // namespace quil
