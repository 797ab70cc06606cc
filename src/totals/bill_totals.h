#pragma once

namespace quil {

class Terminal;

// Recomputes the current table's totals from its order lines and adjustments.
void servis_auto(Terminal& t);

} // namespace quil
