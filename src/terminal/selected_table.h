#pragma once

#include "core/money.h"
#include "terminal/terminal.h"

namespace quil {

// What loading the selected table produced, for the screen to show: its figures
// from its row, read once with the count of its lines waiting for the kitchen.
struct SelectedTable {
    QString number;          // as taken from the grid (blanks kept)
    QString bill_number;     // Adsno
    QString customer;        // HESADI
    QString service_percent; // servpercent, as the row holds it
    Money discount;          // indtotal
    Money subtotal;
    Money advance;              // on_odeme
    bool lines_waiting = false; // lines wait for the kitchen: it can be sent, not billed

    // The balance after the advance; none without an advance.
    bool has_advance() const { return !advance.is_zero(); }
    Money balance() const { return subtotal - advance; }
};

// The figures of a table's row that carries `waiting_lines` (an empty row: none).
SelectedTable selected_table_of(const QString& number, const Row& row);

// Whether a table is selected whose order lines the main screen has loaded: the
// buttons that adjust, move or charge a bill act only on such a table.
inline bool selected_table_has_lines(const Terminal& t)
{
    return !t.selection.table.isEmpty() && t.selection.lines_loaded && !t.selection.lines.isEmpty();
}

} // namespace quil
