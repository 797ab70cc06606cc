/*
 * Builds the closing receipt and the fiscal slip as line lists and hands each to send_print_job
 * with a port from the hall settings. closing_receipt_job reads the table's row from
 * t.selection.row and the bill number from t.selection, so the row must be in place first.
 * load_and_print_closing_receipt loads it with load_table_row; print_closing_receipt prints
 * whatever row the caller left there. Hall settings are loaded again on every print, so a changed
 * port or printer setting applies from the next receipt on.
 */
#include "bill_printing/closing_receipt.h"

#include "bill_printing/bill_layouts_blocks.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

using namespace bill;

PrintJob closing_receipt_job(Terminal& t, const HallSettings& hall, const QString& payment_type)
{
    const Row& table = t.selection.row;
    PrintJob job;
    add_caption(job, hall, 0x18, {0x0E});
    job << date_line(t, QStringLiteral("Tarih   : "))
        << QStringLiteral("P.O.S   : ") + t.selection.hall + QStringLiteral(" Masa: ") + t.selection.table +
               QStringLiteral("  ") + table.text(QStringLiteral("masaadi")) + QStringLiteral(" Kuver: ") +
               table.text(QStringLiteral("pax"))
        << QStringLiteral("Garson  : ") + turkish_to_ascii(table.text(QStringLiteral("waiter")));
    // The bill number line appears only when the hall's adisyonyaz setting is on, and the number
    // is taken from the selection, not from the row.
    if (hall.adisyonyaz)
        job << QStringLiteral("Adisyon Nosu :  ") + t.selection.bill_number;
    // Items and customer come from a single read_bill call; the customer block is left out when no
    // customer is returned.
    const BillReads reads = read_bill(t);
    if (!reads.customer.empty())
        add_customer(job, reads.customer, hall.cariadres);
    job << H40 << S42;
    for (const Row& item : reads.items)
        job << item_line(item, 20, 21, QStringLiteral("%3s%18s"));
    job << S42;
    using enum Total;
    // The adjustments and the grand total are taken from the table's row, not summed from the item
    // lines printed above.
    add_totals(job, table,
               {{Subtotal, 22, S42},
                {DiscountOnPercent, 22, S42},
                {ManualDiscount, 22, S42},
                {Service, 22, S42},
                {ManualService, 22, S42},
                {CoverWithPax, 22, S42}});
    add_grand_total(job, table, {0x14, QStringLiteral("   GENEL   TOPLAM  : %18s"), 0x0E});
    job << QString() << QStringLiteral("Odeme Tipi:...") + payment_type << QString() << QString()
        << control({0x1B, 0x65}) << control({0x1B, 0x21}) << control({0x1B}) << control({0x1B, 0x69}) << QString()
        << QString();
    return job;
}

PrintJob fiscal_slip_job(Terminal& t, const QString& payment_type)
{
    // The slip begins with three empty lines before the payment line.
    PrintJob job{QString(), QString(), QString()};
    job << QStringLiteral("Odeme:...") + payment_type << QStringLiteral("Kapanis Saati: ") + t.clock.time_text()
        << control({0x1B, 0x65, 0x35}) << control({0x1B});
    return job;
}

void load_and_print_closing_receipt(Terminal& t, const QString& payment_type)
{
    load_table_row(t);
    print_closing_receipt(t, payment_type);
}

bool print_closing_receipt(Terminal& t, const QString& payment_type)
{
    const HallSettings hall = HallSettings::load(t);
    const PrintJob job = closing_receipt_job(t, hall, payment_type);
    // The result is send_print_job's own, so the caller learns whether the bill printer on
    // which_port took the receipt.
    return send_print_job(t, job, QStringLiteral("hspkpt.txt"), hall.which_port, SendMode::Plain);
}

void print_fiscal_slip(Terminal& t, const QString& payment_type)
{
    BusyCursor busy(t.ui);
    const HallSettings hall = HallSettings::load(t);
    // The slip goes to which_portad, the hall's second port, and its result is not passed on.
    send_print_job(t, fiscal_slip_job(t, payment_type), QStringLiteral("ba.txt"), hall.which_portad, SendMode::Plain);
}

} // namespace quil
