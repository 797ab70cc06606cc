#pragma once

namespace quil {

class Terminal;

// The kitchen send of the current table (the main screen's send button).
void btnGonderClick(Terminal& t);

} // namespace quil
