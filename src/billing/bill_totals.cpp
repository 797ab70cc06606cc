#include "billing/bill_totals.h"

namespace quil {

// Placeholder until order taking lands.
void servis_auto(Terminal&) {}

} // namespace quil
