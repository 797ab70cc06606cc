/*
 * Describes the eight printer models' bills as data and hands each one to print_bill. make_layouts
 * builds them once into a function-local static list, where a layout's position gives its model
 * number. The list order, bill_layout's range check and the eight wrapper functions must therefore
 * stay in step. Any field a layout leaves out keeps BillLayout's default. Models 2 and 4 print on
 * sheets: they leave rule empty and give SheetRules with their own overflow block instead.
 */
#include "bill_printing/bill_layouts.h"
#include "core/error.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

using namespace bill;
using enum Total;

QStringList blank_lines(int count) { return QStringList(count, QString()); }

const QString kPageChange = QStringLiteral("0x030");

// Model 2: page total, change of sheet, then a new sheet head with cashier,
// waiter and table.
void starsp298_overflow(PrintJob& job, Terminal& t, const Row& table, Money page_sum)
{
    // After the rule comes the page sum in a 12-wide field, the marker and four blank lines. The
    // head then repeats date and time, cashier (t.station.gar), waiter, hall, table number and
    // table name, and ends with an empty line, H35 and S35 above the next items.
    job << S35 << fill(QStringLiteral("   Sayfa Toplam  : %12s"), {page_sum.grouped()}) << kPageChange << blank_lines(4)
        << QStringLiteral("Tarih/Saat   : ") + t.clock.date_text() + QStringLiteral("  / ") + t.clock.time_text()
        << QStringLiteral("Kasiyer : ") + turkish_to_ascii(t.station.gar)
        << QStringLiteral("Garson  : ") + turkish_to_ascii(table.text(QStringLiteral("waiter"))) +
               QStringLiteral("P.O.S:") + t.selection.hall
        << QStringLiteral("Masa:") + t.selection.table + QStringLiteral("--") + table.text(QStringLiteral("masaadi"))
        << QString() << H35 << S35;
}

// Model 4: running total, change of sheet, then a new sheet head with the cashier.
void epsonyazici_overflow(PrintJob& job, Terminal& t, const Row&, Money page_sum)
{
    // Unlike model 2, this block has six blank lines after the marker, a "/" between date and
    // time, and no waiter or table in the head, which is why the table row goes unused.
    job << S35 << fill(QStringLiteral("   Ara Toplam  : %12s"), {page_sum.grouped()}) << kPageChange << blank_lines(6)
        << QStringLiteral("Tarih/Saat   : ") + t.clock.date_text() + QStringLiteral("/") + t.clock.time_text()
        << QStringLiteral("Kasiyer Ismi : ") + turkish_to_ascii(t.station.gar) << QString() << H35 << S35;
}

QList<BillLayout> make_layouts()
{
    const QString esc = control({0x1B});
    const QString cut = control({0x1B, 0x69});
    const QString esc_e = control({0x1B, 0x65});
    const QString esc_e5 = control({0x1B, 0x65, 0x35});
    const QString esc_bang = control({0x1B, 0x21});
    // Grand-total variants: open mode, a pattern whose field width sets where the subtotal ends,
    // and close mode.
    const GrandTotal wide{0x14, QStringLiteral("   GENEL   TOPLAM  : %18s"), 0x0E};
    const GrandTotal short_grand{0x14, QStringLiteral("GENEL TOPLAM  : %6s"), 0x0A};
    const GrandTotal mid_grand{0x14, QStringLiteral(" GENEL   TOPLAM  : %10s"), 0x0A};
    const GrandTotal sheet_grand{0x11, QStringLiteral("   GENEL   TOPLAM  : %20s"), 0x0E};
    // Model 4's first heading. Its overflow block repeats the same H35 and S35.
    const QStringList sheet_heading = {H35, S35};

    // Model 1 is the only layout with deposit and VAT groups. Its manual service line has width 0,
    // so that amount follows the caption without padding.
    BillLayout samsung350{
        .spool_file = QStringLiteral("hesyaz.txt"),
        .caption_open = 0x18,
        .caption_close = {0x10},
        .hall_and_table_line = true,
        .mode_after_table = 0x0E,
        .column_heading = {H40, S42},
        .item_pattern = QStringLiteral("%3s%18s"),
        .rule = S42,
        .totals = {{Subtotal, 22, S42},
                   {Discount, 22, S42},
                   {ManualDiscount, 22, S42},
                   {Service, 22, S42},
                   {ManualService, 0, S42},
                   {CoverWithPax, 22, S42}},
        .grand_total = wide,
        .reread_hall_settings = true,
        .deposit = true,
        .currency_width = 22,
        .vat_groups = true,
        .thanks = {Thanks13},
        .end_lines = {QString(), QString(), esc_e, esc_bang, esc, cut, QString(), QString()},
    };

    // Model 2 has no caption block (caption_open stays 0) and sends paced. It overflows past 22
    // item lines and fills to 25. SubtotalAlways prints "Toplam" even when total equals subtotal.
    BillLayout star298{
        .spool_file = QStringLiteral("zarnadisyon.txt"),
        .mode = SendMode::Paced,
        .blank_lines_before_table = 4,
        .bill_number = false,
        .covers_on_waiter_line = true,
        .customer_contact = false,
        .column_heading = QStringList{H35} + blank_lines(5),
        .name_chars = 19,
        .name_width = 19,
        .item_pattern = QStringLiteral(" %4s%10s"),
        .sheet = SheetRules{22, 25, starsp298_overflow},
        .totals = {{SubtotalAlways, 14, S35}, {Discount, 14, S35}, {Service, 14, S42}},
        .grand_total = sheet_grand,
        .thanks = {Thanks13},
        .caption3 = false,
        .end_lines = {esc_e5, esc, QString()},
    };

    // Model 3 prints each exchange rate itself rather than a converted subtotal, with S42 after
    // each one. Its discount line shows the percent in the amount field.
    BillLayout samsung275{
        .spool_file = QStringLiteral("zarnadisyon.txt"),
        .caption_open = 0x18,
        .caption_close = {0x0A},
        .column_heading = {H40, S40},
        .item_pattern = QStringLiteral("%3s%16s"),
        .rule = S40,
        .totals = {{Subtotal, 20, S40}, {DiscountShowingPercent, 20, S40}, {Service, 20, S42}},
        .grand_total = mid_grand,
        .reread_hall_settings = true,
        .currency_width = 22,
        .currency_rate_itself = true,
        .currency_rule = S42,
        .thanks = {Thanks13},
        .end_lines = blank_lines(4) + QStringList{esc_e, esc_bang, esc, cut, control({0x1B, 0x64, 0x33}), QString()},
    };

    // Model 4 uses model 2's item columns but overflows past 19 and fills to 21. It has no
    // subtotal line, no thanks and no caption3.
    BillLayout epson{
        .spool_file = QStringLiteral("epson.txt"),
        .mode = SendMode::Paced,
        .blank_lines_before_table = 5,
        .covers_on_waiter_line = true,
        .customer_contact = false,
        .column_heading = sheet_heading,
        .name_chars = 19,
        .name_width = 19,
        .item_pattern = QStringLiteral(" %4s%10s"),
        .sheet = SheetRules{19, 21, epsonyazici_overflow},
        .totals = {{Discount, 14, S35}, {Service, 14, S42}},
        .grand_total = sheet_grand,
        .caption3 = false,
        .end_lines = {esc_e5, esc},
    };

    // Model 5 closes its caption with two mode lines and adds a plain cover line. It neither
    // rereads the hall settings nor prints currency lines.
    BillLayout epson225{
        .spool_file = QStringLiteral("zarnadisyon.txt"),
        .caption_open = 0x18,
        .caption_close = {0x0A, 0x0C},
        .covers_on_waiter_line = true,
        .column_heading = {H40, S40},
        .item_pattern = QStringLiteral("%3s%16s"),
        .rule = S40,
        .totals = {{Subtotal, 20, S40}, {Discount, 20, S40}, {Service, 20, S42}, {Cover, 20, S42}},
        .grand_total = mid_grand,
        .thanks = {Thanks13},
        .end_lines = blank_lines(4) + QStringList{esc_e, esc_bang, esc, cut, QString()},
    };

    // Model 6 is the wide layout: H48 and S48, with 25 name characters in 26 columns. Its own
    // grand total opens with a different mode than the shared variants.
    BillLayout srp372{
        .spool_file = QStringLiteral("zarnadisyon.txt"),
        .caption_open = 0x1A,
        .caption_close = {0x0E},
        .column_heading = {H48, S48},
        .name_chars = 25,
        .name_width = 26,
        .item_pattern = QStringLiteral("%3s%18s"),
        .rule = S48,
        .totals = {{Subtotal, 20, S40}, {Discount, 24, S48}, {Service, 20, S42}, {Cover, 20, S42}},
        .grand_total = {0x18, QStringLiteral("   GENEL   TOPLAM  : %18s"), 0x0E},
        .reread_hall_settings = true,
        .currency_width = 22,
        .thanks = {Thanks13},
        .end_lines = {QString(), QString(), esc_e, esc_bang, esc, cut, QString(), QString()},
    };

    // Model 7 sends framed, leaves two blank lines after the grand total, and prints five
    // single-blank lines where other models print thanks.
    BillLayout stp103{
        .spool_file = QStringLiteral("zarnadisyon.txt"),
        .mode = SendMode::Framed,
        .caption_open = 0x0B,
        .caption_close = {0x0A},
        .blank_lines_before_table = 2,
        .covers_on_waiter_line = true,
        .column_heading = {H40, S42},
        .item_pattern = QStringLiteral("%3s%18s"),
        .rule = S42,
        .totals = {{Subtotal, 18, S42}, {Discount, 18, S42}, {Service, 18, S42}},
        .grand_total = short_grand,
        .after_grand_total = blank_lines(2),
        .reread_hall_settings = true,
        .currency_width = 18,
        .thanks = QStringList(5, QStringLiteral(" ")),
        .end_lines = {esc_bang, esc, cut},
    };

    // Model 8 sets no end lines.
    BillLayout sp200{
        .spool_file = QStringLiteral("zarnadisyon.txt"),
        .caption_open = 0x14,
        .caption_close = {0x0E},
        .covers_on_waiter_line = true,
        .column_heading = {H40, S42},
        .name_chars = 19,
        .name_width = 20,
        .item_pattern = QStringLiteral("%3s%18s"),
        .rule = S42,
        .totals = {{Subtotal, 18, S42}, {Discount, 18, S42}, {Service, 18, S42}},
        .grand_total = short_grand,
        .reread_hall_settings = true,
        .currency_width = 18,
        .thanks = {Thanks12},
    };

    // A layout's position here is its model number minus one.
    return {samsung350, star298, samsung275, epson, epson225, srp372, stp103, sp200};
}

} // namespace

const BillLayout& bill_layout(int model)
{
    // Built on first use and kept for the program's lifetime, since a function-local static is
    // initialised once. The references returned stay valid.
    static const QList<BillLayout> layouts = make_layouts();
    // Example: model 0 or 9 throws Error, as does any hall value outside 1 to 8.
    if (model < 1 || model > layouts.size())
        throw Error(QStringLiteral("No bill layout for printer model %1").arg(model));
    return layouts[model - 1];
}

// Each wrapper prints with print_bill's default TableRow::Reload.
void samsung350termal(Terminal& t) { print_bill(t, bill_layout(1)); }
void starsp298(Terminal& t) { print_bill(t, bill_layout(2)); }
void samsung275CG(Terminal& t) { print_bill(t, bill_layout(3)); }
void epsonyazici(Terminal& t) { print_bill(t, bill_layout(4)); }
void epsonM225A(Terminal& t) { print_bill(t, bill_layout(5)); }
void SAMSUNGSRP372(Terminal& t) { print_bill(t, bill_layout(6)); }
void samsungstp103(Terminal& t) { print_bill(t, bill_layout(7)); }
void starSP200(Terminal& t) { print_bill(t, bill_layout(8)); }

} // namespace quil
