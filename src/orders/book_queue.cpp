#include "orders/book_queue.h"

#include "core/numbers.h"

#include <algorithm>

namespace quil {

Rows book_queue(const OrderBook& book, const TableKey& table)
{
    static const auto columns = std::make_shared<const Columns>(
        QStringList{QStringLiteral("ReceteAdi"), QStringLiteral("ozellik"), QStringLiteral("adet"), kBookSeq});
    Rows rows;
    for (const BookAction& action : book.actions_of(table))
        if (action.ticket == BookTicket::Waiting)
            rows.append(Row(columns, {action.line.item_name, action.line.options_text, num::parse(action.line.quantity),
                                      action.seq}));
    std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace quil
