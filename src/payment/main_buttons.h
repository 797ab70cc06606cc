#pragma once

#include "terminal/selected_table.h"

#include <optional>

namespace quil {

class Terminal;

// Action buttons and taps of the main screen whose work lives with payment. Each
// acts on the selected table (t.selection.table) of the current hall. Those that
// change the table's figures return the selected table as it is afterwards, for
// the screen to show; nothing when they changed nothing.
void choose_customer_account(Terminal& t);                   // "Cari" (customer_accounts.cpp)
std::optional<SelectedTable> enter_discount(Terminal& t);    // "ind" (bill_adjustments.cpp)
std::optional<SelectedTable> pay_bill(Terminal& t);          // "Hsp": payment and closing (bill_closing.cpp)
std::optional<SelectedTable> enter_covers(Terminal& t);      // covers field (bill_adjustments.cpp)
std::optional<SelectedTable> enter_cover_price(Terminal& t); // cover charge field: price per cover
                                                             // (bill_adjustments.cpp)

} // namespace quil
