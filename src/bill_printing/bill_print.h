#pragma once

namespace quil {

class Terminal;

// The main screen's "Adisyon" button: gives the selected table a bill number when
// it has none, journals the print and prints the bill in the layout of the hall's
// printer model.
void btnFisClick(Terminal& t);

} // namespace quil
