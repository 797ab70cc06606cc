#pragma once

namespace quil {

class Terminal;

// Action buttons and taps of the main screen whose work lives with billing. Each
// acts on the selected table (t.f.masano) of the current hall.
void btn_hes_transClick(Terminal& t);    // "H.Trns": mark the table's bill for a transfer (tables/bill_transfer.cpp)
void btnHizliHesapKesClick(Terminal& t); // "Cari": the table's customer account (billing/customer_accounts.cpp)
void btn13Click(Terminal& t);            // "ind": discount entry (billing/bill_adjustments.cpp)
void btnyenihspClick(Terminal& t);       // "Hsp": payment and closing (billing/bill_closing.cpp)
void kuv_edClick(Terminal& t);           // covers field: number of covers (billing/bill_adjustments.cpp)
void ktpClick(Terminal& t);              // cover charge field: price per cover (billing/bill_adjustments.cpp)

} // namespace quil
