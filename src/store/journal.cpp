#include "store/journal.h"

namespace quil {

// Placeholder until order taking lands.
void gunluk(Terminal&) {}

} // namespace quil
