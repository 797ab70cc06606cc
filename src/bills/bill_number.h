#pragma once

namespace quil {

class Terminal;

// Gives the selected table a bill number when it has none and puts the table's
// number into the bill-number field (adi_ed). The number is drawn and stored on the
// server in one step, so two terminals never issue the same one; the table row is
// locked first (as every table change does, so locks are always taken in the same
// order) and read again, so a number another terminal gave it meanwhile is kept.
void ensure_bill_number(Terminal& t);

} // namespace quil
