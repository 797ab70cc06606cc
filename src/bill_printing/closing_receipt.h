#pragma once

#include "printing/print_channel.h"

namespace quil {

struct HallSettings;
class Terminal;

// The closing receipt of the selected table on the hall's bill printer: heading,
// items, adjustments, grand total and the payment type the bill is closed with,
// from the table's row as stored now.
void load_and_print_closing_receipt(Terminal& t, const QString& payment_type);

// The same receipt from the row t.selection.row holds, just stored under the
// table's lock by the closing. False when its printer did not take it.
bool print_closing_receipt(Terminal& t, const QString& payment_type);

// The fiscal slip on the hall's second printer: payment type and closing time.
void print_fiscal_slip(Terminal& t, const QString& payment_type);

// The receipt's lines; needs the table's row loaded (t.selection.row).
PrintJob closing_receipt_job(Terminal& t, const HallSettings& hall, const QString& payment_type);
PrintJob fiscal_slip_job(Terminal& t, const QString& payment_type);

} // namespace quil
