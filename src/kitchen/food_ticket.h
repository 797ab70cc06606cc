#pragma once

namespace quil {

class Terminal;

// The food-only ticket of the current table on the station's own printer
// (tumyaz): every new food item whatever its department. Prints nothing when
// the table has none. A printer that fails it is logged and named; the send goes on.
void print_food_ticket(Terminal& t);

} // namespace quil
