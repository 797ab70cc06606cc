#pragma once

#include "terminal/selected_table.h"

namespace quil {

class Terminal;
struct Statement;

// A grid cell was touched: selects its table and returns what the screen shows
// of it. An occupied table (one with order lines) has its figures loaded; a free
// one is opened with the waiter code (and the covers where the hall asks for
// them) and goes on to order entry, and has no figures. With a bill transfer
// pending the touched table receives the bill.
SelectedTable gridClickCell(Terminal& t, int column, int row);

// Reloads the selected table after an action changed it: its order lines, its
// row and the send and bill button states. The caller rebuilds the grid where
// the change shows there. With no table selected only the figures are reset.
SelectedTable reload_selected_table(Terminal& t);
// reload_selected_table and then rebuild_grid, after `writes` (one transaction of
// their own, as a batch without reads runs), all in one batch.
SelectedTable reload_table_and_grid(Terminal& t, const QList<Statement>& writes = {});

// A cell was touched twice: order entry for the selected table, after the waiter
// code where the hall asks for it.
void gridDblClickCell(Terminal& t);

// "Masa Detay": the selected table's row and order lines.
void show_table_detail(Terminal& t);

} // namespace quil
