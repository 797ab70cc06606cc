#include "tables/main_buttons.h"

namespace quil {

// Placeholders: each one is replaced when its function lands.
void btn_hes_transClick(Terminal&) {}
void btnHizliHesapKesClick(Terminal&) {}
void btn13Click(Terminal&) {}
void btnyenihspClick(Terminal&) {}

} // namespace quil
