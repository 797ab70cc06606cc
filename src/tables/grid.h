#pragma once

#include "terminal/grid_model.h"

#include <QString>

namespace quil {

class Row;
class Terminal;

// Cell colours of the table grid (colour numbers: blue, green, red from the high byte).
inline constexpr int kPrintedColour = 0x0000FF; // red: bill printed
inline constexpr int kOpenColour = 0xF0CAA6;    // sky blue: table with a waiter
inline constexpr int kWaitingColour = 0x00FFFF; // yellow: lines wait for the kitchen

// Rebuilds the grid model of the current hall (t.grid) and tells the Ui. The
// refresh timer is off while it works and on again once it has succeeded.
void sayfa(Terminal& t);

// Reloads the selected table into the working fields, sets the send and bill
// button states, then rebuilds the grid.
void masa_yenile(Terminal& t);

// masa_yenile without the grid rebuild.
void reload_selected_table(Terminal& t);

// Send and bill button states of the selected table: while lines wait in the
// kitchen queue the table can be sent but its bill cannot be printed. Reads the
// queue count of the row load_table_row_with_queue loaded (a table without a row
// has nothing waiting).
void update_send_and_bill(Terminal& t);

// More grid columns than a screen shows: a mistyped POS.INI SAT. The grid has at
// most this many columns, or as many as its hall has tables.
inline constexpr int kMaxGridColumns = 100;
// The error-log line for such a SAT, "" for any other.
QString grid_columns_warning(const QString& sat);

// The table number a touched cell selects: its first five characters.
QString cell_table_number(const GridModel& grid, int column, int row);

// A column of the selected table's row as text; "" when the table has no row.
QString table_text(const Row& table, const QString& column);
// A money column of the selected table's row formatted "#,##0.00".
QString table_money(const Row& table, const QString& column);

} // namespace quil
