#pragma once

#include <QStringList>

namespace quil {

class Terminal;
class OrderBook;

// What writing the station's order book to the server did.
struct ReplayReport {
    int written = 0; // actions stored now
    int already = 0; // actions the server had from an earlier write whose end was not heard
    // Each action the server did not take as it was taken, one sentence each (also in
    // the error log): a line refused, or stored though its item is gone or its count
    // ran out, or left in the book until the next write.
    QStringList problems;
};

// First deletes the queue rows whose tickets printed while the server did not hear
// their deletion. Then writes the book to the server in the order it was taken, each action in one
// transaction under its table's lock with its id (Q_outage_actions), so that a write
// whose commit was not heard is never applied twice. A line whose ticket printed is
// stored as sent; one that did not stays queued for the kitchen. An item deleted
// meanwhile, or a count run out, stores the line all the same where the kitchen has it
// and refuses it where it does not. An action the server refuses otherwise stays in
// the book for the next write; the others go on. Throws ConnectionLost when the
// server is lost again: what was written stays written, the rest stays in the book.
ReplayReport replay_book(Terminal& t, OrderBook& book);

} // namespace quil
