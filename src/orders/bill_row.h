#pragma once

#include "store/row.h"

namespace quil {

class Terminal;

// Inside a transaction: takes the write lock on the selected table's row, then
// reloads it into t.masahar, so that a read-modify-write of its totals cannot lose
// another terminal's change made in between.
const Row& lock_table_row(Terminal& t);

} // namespace quil
