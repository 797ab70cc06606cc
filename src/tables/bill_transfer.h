#pragma once

namespace quil {

class Terminal;

// Moves the bill of the marked source table (t.f.edtmasa, t.f.edtsalon) to the
// table just touched (t.f.masano in t.f.pos_ed): after the waiter's confirmation
// its lines, kitchen queue, covers, adjustments, waiter and customer join the
// target and the source is left empty, all in one transaction. The "H.Trns"
// button (btn_hes_transClick) sets the mark.
void masatransfer(Terminal& t);

// "H.Trns": marks the selected table's bill for a transfer.
void btn_hes_transClick(Terminal& t);

} // namespace quil
