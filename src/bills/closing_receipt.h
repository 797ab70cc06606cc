#pragma once

#include "printing/print_channel.h"

namespace quil {

struct HallSettings;
class Terminal;

// The closing receipt of the selected table on the hall's bill printer: heading,
// items, adjustments, grand total and the payment type (edtodemetipi1).
void hesapkapamatipi(Terminal& t);

// hesapkapamatipi for the table row t.masahar holds, just stored under the
// table's lock by the closing.
void print_closing_receipt(Terminal& t);

// The fiscal slip on the hall's second printer: payment type and closing time.
void mali_yazhesapkapat(Terminal& t);

// The receipt's lines; needs the table's row loaded (t.masahar).
PrintJob closing_receipt_job(Terminal& t, const HallSettings& hall);
PrintJob fiscal_slip_job(Terminal& t);

} // namespace quil
