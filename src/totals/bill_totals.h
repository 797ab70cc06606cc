#pragma once

#include <QString>

namespace quil {

class Terminal;

// What the recalculation makes of a table's order lines and adjustments.
struct BillTotals {
    bool found = false;      // the table has a row
    bool from_lines = false; // it has order lines: total and subtotal are their sum
    bool adjusted = false;   // service, discount and amount due are written too
    double total = 0;
    double subtotal = 0;
    double servpercent = 0;
    double indtotal = 0;
};

// Reads only: the totals the recalculation would store for one table.
BillTotals recalculate_totals(Terminal& t, const QString& hall, const QString& table);

// Recomputes the current table's totals from its order lines and adjustments.
void servis_auto(Terminal& t);

// servis_auto before a bill is printed or closed, so that stored totals that
// drifted from the lines are never billed. A table whose adjustments hold no
// number keeps its stored totals, as before; the error log tells why.
void recalculate_for_billing(Terminal& t);

} // namespace quil
