#pragma once

namespace quil {

class Terminal;

// The kitchen send of the current table (the main screen's send button): the
// food-only ticket, every order line marked sent, one ticket per department with
// its new items, one return ticket per department with returns, then the table
// is reloaded. A queue row leaves the queue only once its ticket reached the
// printer; rows of a department without a printer, or whose printer failed,
// stay queued for the next send.
void btnGonderClick(Terminal& t);

// btnGonderClick for the selected table without its closing grid rebuild, for a
// caller that rebuilds the grid itself right after (order entry's send).
void send_to_kitchen(Terminal& t);

} // namespace quil
