#pragma once

#include "store/row.h"
#include "terminal/order_book.h"

namespace quil {

// The column of a book queue row that holds its action's place in the book.
inline const QString kBookSeq = QStringLiteral("book_seq");

// A table's lines waiting in the order book for the kitchen, newest first, as order
// entry lists its queue: ReceteAdi, ozellik, adet and book_seq.
Rows book_queue(const OrderBook& book, const TableKey& table);

} // namespace quil
