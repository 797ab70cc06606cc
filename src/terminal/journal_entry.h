#pragma once

namespace quil {

class Terminal;
struct Statement;

// Writes one Q_bugs row from the journal slots and the selection.
void gunluk(Terminal& t);
// The insert gunluk runs, for a batch.
Statement journal_entry_statement(Terminal& t);

} // namespace quil
