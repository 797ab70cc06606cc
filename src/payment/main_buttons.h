#pragma once

namespace quil {

class Terminal;

// Action buttons and taps of the main screen whose work lives with billing. Each
// acts on the selected table (t.f.masano) of the current hall.
void btnHizliHesapKesClick(Terminal& t); // "Cari": the table's customer account (customer_accounts.cpp)
void enter_discount(Terminal& t);        // "ind": discount entry (bill_adjustments.cpp)
void btnyenihspClick(Terminal& t);       // "Hsp": payment and closing (bill_closing.cpp)
void kuv_edClick(Terminal& t);           // covers field: number of covers (bill_adjustments.cpp)
void ktpClick(Terminal& t);              // cover charge field: price per cover (bill_adjustments.cpp)

} // namespace quil
