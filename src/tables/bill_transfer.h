#pragma once

namespace quil {

class Terminal;

// Moves the bill of the marked source table (t.f.edtmasa, t.f.edtsalon) to the
// table just touched (t.f.masano in t.f.pos_ed).
void masatransfer(Terminal& t);

} // namespace quil
