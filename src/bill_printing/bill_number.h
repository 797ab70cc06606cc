#pragma once

#include "store/row.h"

#include <functional>

namespace quil {

class Terminal;
struct Statement;

// Whether a table row still holds a bill: order lines, or covers, an amount or a
// bill number without lines. A closed table holds none: the closing empties its
// row or deletes it.
bool holds_bill(const Row& bill, bool has_lines);

// What ensure_bill_number does with a table that holds no bill.
enum class TableWithoutBill {
    Numbered, // it gets a number all the same (a reprint)
    LeftAsIs, // nothing is written (the closing receipt)
};

// Gives the selected table a bill number when it has none and puts the table's
// number into the selection (t.selection.bill_number). Under the table's lock (taken first,
// as every table change does, so locks are always taken in the same order) the
// totals are recomputed from the lines and stored with the new number in one
// write; t.selection.row then holds the row as stored. The number is drawn on the
// server in one step, so two terminals never issue the same one, and a number
// another terminal gave the table meanwhile is kept. The result is false when a
// table without a bill was left as it is. `also` gives a statement stored with the
// number, in its transaction (t.selection's row and number already set for it).
bool ensure_bill_number(Terminal& t, TableWithoutBill without_bill = TableWithoutBill::Numbered,
                        const std::function<Statement()>& also = {});

} // namespace quil
