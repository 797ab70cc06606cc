#pragma once

#include "store/row.h"

#include <functional>

namespace quil {

class Terminal;

// Takes back some or all of a queued (unsent) line: `queued` is the table's
// Q_master_delete row. Lowers the queue row, its order line and the table's totals
// by the same quantity (deleting both rows at zero), gives the quantity back to the
// item's remaining count, runs `kitchen_send` when the hall sends automatically and
// reloads the table. A cancelled quantity prompt changes nothing.
void correct_queued_line(Terminal& t, const Row& queued, const std::function<void(Terminal&)>& kitchen_send);

} // namespace quil
