#pragma once

#include "store/row.h"

namespace quil {

class Terminal;

// The selected table's row (masahar): current hall and table. Stores it in
// t.masahar and returns it (empty when the table has no row).
const Row& load_table_row(Terminal& t);

// The selected table's order lines (masadetay) in QD_ID order, stored in
// t.masadetay.
const Rows& load_order_lines(Terminal& t);

// The table's rows waiting in the kitchen queue (tempbak).
Rows load_waiting_lines(Terminal& t, const QString& hall, const QString& table);

} // namespace quil
