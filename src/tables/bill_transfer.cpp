#include "tables/bill_transfer.h"

namespace quil {

// Placeholder until the bill transfer lands.
void masatransfer(Terminal&) {}

} // namespace quil
