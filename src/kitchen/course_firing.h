#pragma once

#include "store/row.h"

namespace quil {

class Terminal;

// The main screen's "Marş" button: opens the course-firing screen for the
// selected table when the hall allows it.
void btn18Click(Terminal& t);

// The course-firing screen's state: the table's reserved items and the one
// chosen to fire.
class CourseFiring {
public:
    // Lists the reserved items (Q_Mars) of the current table; the first is chosen.
    void load(Terminal& t);

    const Rows& rows() const { return rows_; }
    int selected() const { return selected_; }
    // Chooses the item to fire (ignored when out of range).
    void select(int row);

    // Prints the chosen item's fire ticket on the printer of its department and
    // removes its reservation once the ticket reached the printer; a reservation
    // whose ticket could not be written stays listed. Does nothing without items.
    void fire(Terminal& t);

private:
    Rows rows_;
    int selected_ = -1;
};

} // namespace quil
