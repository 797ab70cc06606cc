#pragma once

namespace quil {

class Terminal;

// Writes one Q_bugs row from the journal slots and the selection.
void gunluk(Terminal& t);

} // namespace quil
