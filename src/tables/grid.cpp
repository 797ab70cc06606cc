#include "tables/grid.h"

#include "core/terminal.h"

namespace quil {

// Placeholder until the table map lands.
void sayfa(Terminal& t) { t.ui.grid_changed(); }

void masa_yenile(Terminal& t) { sayfa(t); }

} // namespace quil
