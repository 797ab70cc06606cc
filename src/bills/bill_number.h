#pragma once

#include "store/row.h"

namespace quil {

class Terminal;

// Whether a table row still holds a bill: order lines, or covers, an amount or a
// bill number without lines. A closed table holds none: the closing empties its
// row or deletes it.
bool holds_bill(const Row& bill, bool has_lines);

// Gives the selected table a bill number when it has none and puts the table's
// number into the bill-number field (adi_ed). Under the table's lock (taken first,
// as every table change does, so locks are always taken in the same order) the
// totals are recomputed from the lines and stored with the new number in one
// write; t.selected_row then holds the row as stored. The number is drawn on the
// server in one step, so two terminals never issue the same one, and a number
// another terminal gave the table meanwhile is kept. With `held_only`, a table
// that holds no bill is left as it is and the result is false.
bool ensure_bill_number(Terminal& t, bool held_only = false);

} // namespace quil
