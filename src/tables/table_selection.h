#pragma once

namespace quil {

class Terminal;

// A grid cell was touched: selects its table. An occupied table (one with order
// lines) loads its figures into the working fields; a free one is opened with the
// waiter code (and the covers where the hall asks for them) and goes on to order
// entry. With a bill transfer pending the touched table receives the bill.
void gridClickCell(Terminal& t, int column, int row);

// A cell was touched twice: order entry for the selected table, after the waiter
// code where the hall asks for it.
void gridDblClickCell(Terminal& t);

// "Masa Detay": the selected table's row and order lines.
void btn1Click(Terminal& t);

} // namespace quil
