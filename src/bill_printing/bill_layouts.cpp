#include "bill_printing/bill_layouts.h"

#include "kitchen/kitchen_queue.h"
#include "tables/table_selection.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

using namespace bill;

void add_header(PrintJob& job, Terminal& t, const BillLayout& layout, const HallSettings& hall, const Row& customer)
{
    const Row& table = t.selection.row;
    if (layout.caption_open != 0)
        add_caption(job, hall, layout.caption_open, layout.caption_close);
    for (int i = 0; i < layout.blank_lines_before_table; ++i)
        job << QString();
    job << (layout.hall_and_table_line
                ? t.selection.hall + QStringLiteral("   ") + t.selection.table
                : QStringLiteral("P.O.S. : ") + t.selection.hall + QStringLiteral(" Masa: ") + t.selection.table)
        << QString();
    if (layout.mode_after_table != 0)
        job << esc_mode(layout.mode_after_table);
    if (layout.bill_number && hall.adisyonyaz)
        job << QStringLiteral("Adisyon: ") + t.selection.bill_number;
    job << date_line(t, QStringLiteral("Tarih  : "));
    QString waiter = QStringLiteral("Garson : ") + turkish_to_ascii(table.text(QStringLiteral("waiter")));
    if (layout.covers_on_waiter_line)
        waiter += QStringLiteral(" Kuver: ") + table.text(QStringLiteral("pax"));
    job << waiter;
    if (!customer.empty())
        add_customer(job, customer, layout.customer_contact && hall.cariadres);
    job << layout.column_heading;
}

// The sheet counter starts at 6, one line less for a loaded discount (even a zero
// one) and one less for a service percent other than the text "0".
int sheet_counter_start(const Selection& selection)
{
    int counter = selection.discount ? 5 : 6;
    if (selection.service_percent != QLatin1String("0"))
        --counter;
    return counter;
}

void add_items(PrintJob& job, Terminal& t, const BillLayout& layout, const Rows& items)
{
    int counter = layout.sheet ? sheet_counter_start(t.selection) : 0;
    Money page_sum;
    for (const Row& item : items) {
        job << item_line(item, layout.name_chars, layout.name_width, layout.item_pattern);
        ++counter;
        page_sum = page_sum + money_of(item, QStringLiteral("Tutar"));
    }
    if (!layout.sheet) {
        job << layout.rule;
        return;
    }
    if (counter >= layout.sheet->overflow_at) {
        layout.sheet->overflow(job, t, t.selection.row, page_sum);
        counter = 13;
    }
    for (int i = counter; i < layout.sheet->fill_to; ++i)
        job << QString();
}

// A bill that did not reach its printer stays unprinted, keeping its number for
// the reprint; the channel logged why, the waiter hears of it now.
void report_unprinted_bill(Terminal& t, const QString& printer)
{
    t.log.append(QStringLiteral("Bill of table %1 not printed on %2").arg(t.selection.table, printer));
    t.ui.message(QStringLiteral("Adisyon yazdırılamadı: ") + printer, kWarningTitle, Ui::Icon::Warning);
}

} // namespace

PrintJob bill_job(Terminal& t, const BillLayout& layout, const HallSettings& hall)
{
    return bill_job(t, layout, hall, read_bill(t));
}

PrintJob bill_job(Terminal& t, const BillLayout& layout, const HallSettings& hall, const bill::BillReads& reads)
{
    const Row& table = t.selection.row;
    PrintJob job;
    add_header(job, t, layout, hall, reads.customer);
    add_items(job, t, layout, reads.items);
    add_totals(job, table, layout.totals);
    add_grand_total(job, table, layout.grand_total);
    job << layout.after_grand_total;

    const HallSettings settings = layout.reread_hall_settings ? HallSettings::load(t) : hall;
    const Money paid = table.money(QStringLiteral("on_odeme"));
    if (layout.deposit && settings.onodeme && !paid.is_zero()) {
        const Money balance = money_of(table, QStringLiteral("subtotal")) - paid;
        job << esc_mode(0x14) << fill(QStringLiteral("   KAPORA  : %18s"), {paid.grouped()})
            << fill(QStringLiteral("   BAKIYE  : %18s"), {balance.grouped()}) << esc_mode(0x0E);
    }
    if (layout.currency_width > 0 && settings.DVZ)
        add_currency(job, t, table, layout.currency_width, layout.currency_rate_itself, layout.currency_rule);
    if (layout.vat_groups && settings.malifis)
        add_vat_groups(job, t);
    job << layout.thanks;
    if (const QString caption3 = settings.caption3; layout.caption3 && !caption3.isEmpty())
        job << turkish_to_ascii(caption3);
    job << layout.end_lines;
    return job;
}

void print_bill(Terminal& t, const BillLayout& layout, TableRow row)
{
    // The check for waiting kitchen items and what the bill reads, in one batch.
    QList<Statement> reads{kitchen_items_waiting_statement(t)};
    reads.append(bill_read_statements(t));
    const QList<Rows> answers = t.db.batch(reads);
    if (!answers[0].isEmpty()) { // any department of the table, not only the first
        t.ui.message(QStringLiteral("Gönderilmeyi Bekleyen Sparişler Var  !"), kWarningTitle, Ui::Icon::Warning);
        return;
    }
    if (row == TableRow::Reload)
        load_table_row(t);
    const HallSettings hall = HallSettings::load(t);
    const PrintJob job = bill_job(t, layout, hall, bill_reads_of(t, answers.mid(1)));
    if (!send_print_job(t, job, layout.spool_file, hall.which_port, layout.mode)) {
        report_unprinted_bill(t, hall.which_port);
        return;
    }
    // One statement that writes the table's own row takes that row's lock itself;
    // the table and the grid are read in the same batch, after it.
    reload_table_and_grid(t, {{QStringLiteral("UPDATE Q_master_table SET adisyaz = ? WHERE masa = ? AND hall_name = ?"),
                               {1, t.selection.table, t.selection.hall}}});
}

} // namespace quil
