#pragma once

namespace quil {

class Terminal;

// Moves the bill of the marked source table (t.transfer_source) to the table just
// touched (the selection's table in its hall): after the waiter's confirmation
// its lines, kitchen queue, covers, adjustments, waiter and customer join the
// target and the source is left empty, all in one transaction. The "H.Trns"
// button (mark_bill_for_transfer) sets the mark.
void move_marked_bill(Terminal& t);

// "H.Trns": marks the selected table's bill for a transfer.
void mark_bill_for_transfer(Terminal& t);

} // namespace quil
