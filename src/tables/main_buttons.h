#pragma once

namespace quil {

class Terminal;

// Action buttons of the main screen whose work lives with billing, printing and
// the kitchen. Each acts on the selected table (t.f.masano) of the current hall.
void btn_hes_transClick(Terminal& t);    // "H.Trns": mark the table's bill for a transfer
void btnHizliHesapKesClick(Terminal& t); // "Cari": the table's customer account
void btn13Click(Terminal& t);            // "ind": discount entry
void btnyenihspClick(Terminal& t);       // "Hsp": payment and closing

} // namespace quil
