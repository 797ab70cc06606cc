#pragma once

#include "store/row.h"

namespace quil {

class Database;
class Terminal;
struct Statement;

// A table's row, read by hall and number (empty when it has none).
Row read_table_row(Database& db, const QString& hall, const QString& table);

// The selected table's row: current hall and table. Stores it in
// t.selection.row and returns it (empty when the table has no row).
const Row& load_table_row(Terminal& t);

// The statement that reads the selected table's row (as load_table_row does), the
// row also carrying `waiting_lines`: the table's rows in the kitchen queue
// (Q_master_delete), counted by the same statement. keep_table_row keeps its answer.
Statement table_row_with_queue_statement(Terminal& t);

// Inside a transaction: reads a table's row with a lock that keeps other writers
// out until the transaction ends (readers go on). Every read-modify-write of
// a table (adds, corrections, totals, bill numbers, transfers, closings) takes it
// first, so no terminal loses another's change, and in the same order everywhere.
// Returns the row it read (empty when the table has none).
Row lock_table(Terminal& t, const QString& hall, const QString& table);

// lock_table for the selected table, storing the row it read in t.selection.row, as
// load_table_row does.
const Row& lock_table_row(Terminal& t);
// The statement of lock_table, for a batch that starts with the table's lock, and
// lock_table_row's keeping of the row it answered (empty when none).
Statement lock_table_statement(Terminal& t, const QString& hall, const QString& table);
Statement lock_selected_table_statement(Terminal& t);
const Row& keep_table_row(Terminal& t, const Rows& answer);

// The statement that deletes exactly these kitchen queue rows (by QT_ID).
Statement queue_rows_deletion(const QVariantList& ids);

// The selected table's order lines in QD_ID order, stored in
// t.selection.lines.
const Rows& load_order_lines(Terminal& t);
// The statement of load_order_lines, for a batch; keep_order_lines stores its answer.
Statement order_lines_statement(const QString& hall, const QString& table);
const Rows& keep_order_lines(Terminal& t, Rows lines);

} // namespace quil
