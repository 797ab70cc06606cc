#pragma once

namespace quil {

class Terminal;

// Rebuilds the grid model of the current hall (t.grid) and tells the Ui.
void sayfa(Terminal& t);

// Reloads the selected table into the working fields, sets the send and bill
// button states, then rebuilds the grid.
void masa_yenile(Terminal& t);

} // namespace quil
