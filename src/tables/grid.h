#pragma once

#include "store/row.h"
#include "terminal/grid_model.h"

#include <QString>

namespace quil {

class Terminal;
struct Statement;

// Cell colours of the table grid (colour numbers: blue, green, red from the high byte).
inline constexpr int kPrintedColour = 0x0000FF; // red: bill printed
inline constexpr int kOpenColour = 0xF0CAA6;    // sky blue: table with a waiter
inline constexpr int kWaitingColour = 0x00FFFF; // yellow: lines wait for the kitchen

// Rebuilds the grid model of the current hall (t.grid) and tells the Ui. The
// refresh timer is off while it works and on again once it has succeeded.
void rebuild_grid(Terminal& t);
// rebuild_grid in two steps, for a batch: the statement that reads the tables it
// shows, and the rebuild from its answer.
Statement grid_statement(Terminal& t);
void rebuild_grid_from(Terminal& t, const Rows& tables);

// More grid columns than a screen shows: a mistyped POS.INI SAT. The grid has at
// most this many columns, or as many as its hall has tables.
inline constexpr int kMaxGridColumns = 100;
// The error-log line for such a SAT, "" for any other.
QString grid_columns_warning(const QString& sat);

// The table number a touched cell selects: its first five characters.
QString cell_table_number(const GridModel& grid, int column, int row);

} // namespace quil
