#include "kitchen/kitchen_send.h"

namespace quil {

// Placeholder until kitchen dispatch lands.
void btnGonderClick(Terminal&) {}

} // namespace quil
