#pragma once

#include "store/row.h"

namespace quil {

class Database;
class Terminal;

// A table's row, read by hall and number (empty when it has none).
Row read_table_row(Database& db, const QString& hall, const QString& table);

// The selected table's row: current hall and table. Stores it in
// t.selection.row and returns it (empty when the table has no row).
const Row& load_table_row(Terminal& t);

// load_table_row, the row also carrying `waiting_lines`: the table's rows in the
// kitchen queue (Q_master_delete), counted by the same statement.
const Row& load_table_row_with_queue(Terminal& t);

// Inside a transaction: reads a table's row with a lock that keeps other writers
// out until the transaction ends (readers go on). Every read-modify-write of
// a table (adds, corrections, totals, bill numbers, transfers, closings) takes it
// first, so no terminal loses another's change, and in the same order everywhere.
// Returns the row it read (empty when the table has none).
Row lock_table(Terminal& t, const QString& hall, const QString& table);

// lock_table for the selected table, storing the row it read in t.selection.row, as
// load_table_row does.
const Row& lock_table_row(Terminal& t);

// The selected table's order lines in QD_ID order, stored in
// t.selection.lines.
const Rows& load_order_lines(Terminal& t);

} // namespace quil
