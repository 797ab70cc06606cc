#pragma once

#include "store/row.h"
#include "terminal/order_book.h"

namespace quil {

// The columns of order entry's list while offline beside ReceteAdi, ozellik and adet:
// the place in the order book of a line taken on this station (null on a line as last
// read), and whether its ticket still waits for the kitchen (only such a line can be
// taken back without the server).
inline const QString kBookSeq = QStringLiteral("book_seq");
inline const QString kBookWaiting = QStringLiteral("book_waiting");

// What order entry lists while the server is out of reach: the table's lines taken
// into the order book on this station, then its lines as last read, each newest first.
Rows offline_order_list(const OrderBook& book, const TableKey& table, const Rows& lines_read);

} // namespace quil
