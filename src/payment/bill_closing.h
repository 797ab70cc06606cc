#pragma once

#include "store/row.h"

#include <QString>

namespace quil {

class Database;
class Terminal;

// The payment types the payment screen (hizlihesap_frm) offers, in their order.
Rows payment_types(Database& db);

// Closes the selected table's bill, the whole amount paid with `payment_type`: the
// closing receipt and fiscal slip where the hall prints them, then in one
// transaction the cash-desk and account lines, the journal, the stock movements,
// the bill record and the emptied table. Returns false, posting nothing, when the
// table has nothing left to close (closed meanwhile, here or elsewhere). Either
// way no table is selected afterwards and the grid is rebuilt.
bool close_bill(Terminal& t, const QString& payment_type);

// What a closing stores, without its prints and without the grid: in one transaction
// (joined when one is open) the cash-desk and account lines, the journal, the stock
// movements, the bill number and record and the emptied table of the selected table.
// False, storing nothing, when the table has nothing to close.
bool post_closing(Terminal& t, const QString& payment_type);

} // namespace quil
