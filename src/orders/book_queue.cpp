/*
 * Builds the list order entry shows while offline: each order-book action of the table and each
 * line as last read becomes a row of the same five columns, so one list holds both.
 */
#include "orders/book_queue.h"

#include "core/numbers.h"

namespace quil {

Rows offline_order_list(const OrderBook& book, const TableKey& table, const Rows& lines_read)
{
    static const auto columns = std::make_shared<const Columns>(QStringList{
        QStringLiteral("ReceteAdi"), QStringLiteral("ozellik"), QStringLiteral("adet"), kBookSeq, kBookWaiting});
    Rows rows;
    const QList<BookAction> taken = book.actions_of(table);
    // Both sources are walked backwards to list each newest first; a line as last read gets a null
    // book place and never counts as waiting.
    for (auto action = taken.rbegin(); action != taken.rend(); ++action)
        rows.append(Row(columns, {action->line.item_name, action->line.options_text, num::parse(action->line.quantity),
                                  action->seq, action->ticket == BookTicket::Waiting}));
    for (auto line = lines_read.rbegin(); line != lines_read.rend(); ++line)
        rows.append(Row(columns, {line->value(QStringLiteral("ReceteAdi")), line->value(QStringLiteral("ozellik")),
                                  line->value(QStringLiteral("adet")), QVariant(), false}));
    return rows;
}

} // namespace quil
