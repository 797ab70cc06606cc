#include "payment/bill_closing.h"

#include "bill_printing/bill_number.h"
#include "bill_printing/closing_receipt.h"
#include "core/error.h"
#include "core/numbers.h"
#include "payment/main_buttons.h"
#include "payment/stock_movements.h"
#include "prompt/code_prompt.h"
#include "store/journal.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "terminal/hall_settings.h"
#include "terminal/journal_entry.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"
#include "totals/customer_lookup.h"

namespace quil {

namespace {

constexpr int kHallCodeLength = 19;
// The stock movements' account number holds 20 characters.
constexpr int kStockAccountLength = 20;
const QString kWalkInName = QStringLiteral("Günlük Müsteri");
const QString kCashGroup = QStringLiteral("Kasa");

// The customer the bill is charged to; an empty row for a walk-in guest, and for
// a name no longer among the customers (the bill is then posted as a walk-in's).
Row charged_customer(Database& db, const QString& account)
{
    if (account.isEmpty() || account == kWalkInName)
        return {};
    return customer_named(db, account);
}

// The amount paid: with advance payments the balance after the deposit (0 without
// one), otherwise the amount due.
Money amount_paid(const HallSettings& hall, const Row& bill)
{
    if (!hall.onodeme)
        return bill.money(QStringLiteral("subtotal"));
    const Money deposit = bill.money(QStringLiteral("on_odeme"));
    if (deposit.is_zero())
        return Money();
    return (bill.money(QStringLiteral("subtotal")) - deposit).in_general_form();
}

// The service recorded on the bill: the manual amount when there is one, else the
// percentage of the order lines.
Money service_amount(Terminal& t, const Row& bill)
{
    const double percent = bill.number(QStringLiteral("servpercent"));
    const Money manual = bill.money(QStringLiteral("manser"));
    if (manual > Money())
        return manual;
    if (percent <= 0)
        return Money();
    const Row sum =
        t.db.first(QStringLiteral("SELECT SUM(total) AS toplam FROM Q_master_detay WHERE masa = ? AND hall_name = ?"),
                   {t.selection.table, t.selection.hall});
    return (sum.money(QStringLiteral("toplam")) / 100 * percent).in_general_form();
}

struct Posting {
    const Row& bill;
    QString bill_number;
    QString payment_type;
    Money paid;
    QString date; // the day and the time the closing started
    QString time;
};

Statement cash_desk_line(Terminal& t, const Posting& p)
{
    return {QStringLiteral("INSERT INTO Q_kasa_detay (HESADI, saat, Tarih, detay, Q_odemetipi, Alacak, AADI, ADEGIS) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {t.station.gar, p.time, p.date, p.bill_number + QStringLiteral(".Adisyon"), p.payment_type, p.paid.value(),
             t.selection.hall, p.bill_number}};
}

Statement account_line(Terminal& t, const Posting& p, const ClosingAccount& account, Money debit, Money credit)
{
    return {QStringLiteral("INSERT INTO Q_Customer_details (pax, Saat, Tarih, HESNO, HESADI, Grup, ads, Detay, "
                           "Q_odemetipi, Borc, Alacak, Garson, Salon, indirim) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.bill.text(QStringLiteral("pax")), p.time, p.date, account.number, account.name, account.group,
             p.bill_number, QStringLiteral("Pos Ödeme"), p.payment_type, debit.value(), credit.value(),
             p.bill.text(QStringLiteral("waiter")), t.selection.hall,
             p.bill.money(QStringLiteral("indtotal")).value()}};
}

Statement bill_record(Terminal& t, const Posting& p)
{
    const Row& bill = p.bill;
    return {QStringLiteral("UPDATE Q_adisyon SET pax = ?, kuver = ?, detay = ?, islem = ?, tarih = ?, saat = ?, "
                           "kasiyer = ?, garson = ?, cari = ?, tutar = ?, ind = ?, servis = ?, hall_name = ?, "
                           "masa = ? WHERE adisyon = ?"),
            {bill.number(QStringLiteral("pax")), bill.money(QStringLiteral("kuv_tut")).value(), QStringLiteral("0"),
             p.payment_type, p.date, p.time, t.station.gar, bill.text(QStringLiteral("waiter")),
             bill.text(QStringLiteral("HESADI")), bill.money(QStringLiteral("subtotal")).value(),
             bill.money(QStringLiteral("indtotal")).value(), service_amount(t, bill).value(), t.selection.hall,
             t.selection.table, num::parse(p.bill_number)}};
}

QList<Statement> empty_table(Terminal& t)
{
    const QVariantList table{t.selection.table, t.selection.hall};
    QList<Statement> statements{
        {QStringLiteral("DELETE FROM Q_disc_mdy WHERE masa = ? AND hall_name = ?"), table},
        {QStringLiteral("UPDATE Q_master_table SET on_odeme = 0, harici_kuv_tut = 0, kuv_tut = 0, servtotal = 0, "
                        "ma_baslik = 0, manser = 0, manindyuz = 0, gelissaat = ?, servpercent = 0, adisyaz = 0, "
                        "pax = 0, adsno = 0, waiter = ?, waipwd = ?, HESADI = ?, indpercent = 0, subtotal = 0, "
                        "indtotal = 0, total = 0 WHERE masa = ? AND hall_name = ?"),
         {QString(), QString(), QString(), QString(), t.selection.table, t.selection.hall}}};
    for (const char* lines : {"Q_master_detay", "Q_master_delete", "Q_master_detay_MA", "Q_Mars"})
        statements.append(
            {QStringLiteral("DELETE FROM %1 WHERE masa = ? AND hall_name = ?").arg(QLatin1String(lines)), table});
    if (HallSettings::load(t).masaac)
        statements.append({QStringLiteral("DELETE FROM Q_master_table WHERE masa = ? AND hall_name = ?"), table});
    return statements;
}

bool selected_table_holds_bill(Terminal& t) { return holds_bill(load_table_row(t), !load_order_lines(t).isEmpty()); }

} // namespace

Rows payment_types(Database& db)
{
    return db.select(QStringLiteral("SELECT * FROM Q_odemetipi WHERE POS = ? AND odemetipi <> ? AND odemetipi <> ? "
                                    "ORDER BY SIRA"),
                     {QStringLiteral("1"), QStringLiteral("KREDI"), QStringLiteral("OTEL_KREDI")});
}

// The table row is locked first, so a second closing of the same table waits and
// then finds nothing left to close. What the closing reads of the table goes in one
// batch after the lock, what it writes in one batch after that.
bool post_closing(Terminal& t, const QString& payment_type)
{
    bool posted = false;
    t.db.transaction([&] {
        const QString& hall = t.selection.hall;
        QList<Statement> reads{lock_selected_table_statement(t), order_lines_statement(hall, t.selection.table),
                               order_lines_sum_statement(hall, t.selection.table)};
        reads.append(stock_reads(hall, t.selection.table));
        const QList<Rows> answers = t.db.batch(reads);
        const Row locked = keep_table_row(t, answers[0]);
        const Rows lines = keep_order_lines(t, answers[1]);
        if (!holds_bill(locked, !lines.isEmpty()))
            return;
        // Totals recomputed from the lines under the lock: a drift is never billed.
        // They are posted, not stored: the row is emptied below.
        t.selection.row = with_values(locked, billing_totals(t, locked, order_lines_sum_of(answers[2])));
        const Row& bill = t.selection.row;
        const HallSettings settings = HallSettings::load(t);

        // A bill closed before it was printed gets its number now.
        QString bill_number = bill.text(QStringLiteral("Adsno"));
        if (bill_number.isEmpty() || bill_number == QLatin1String("0"))
            bill_number = QString::number(t.db.next_bill_number());
        t.selection.bill_number = bill_number;
        t.selection.customer = bill.text(QStringLiteral("HESADI"));
        const Posting posting{
            bill, bill_number, payment_type, amount_paid(settings, bill), t.clock.date_text(), t.clock.time_text()};

        QList<Statement> writes{cash_desk_line(t, posting)};
        const ClosingAccount cash_account{hall.left(kHallCodeLength), hall, kCashGroup};
        const Row customer = charged_customer(t.db, t.selection.customer);
        ClosingAccount stock_account{hall.left(kStockAccountLength), kWalkInName, kCashGroup};
        if (customer.empty()) {
            writes.append(account_line(t, posting, cash_account, posting.paid, Money()));
        } else {
            stock_account = {customer.text(QStringLiteral("HESNO")), customer.text(QStringLiteral("HESADI")),
                             customer.text(QStringLiteral("Grup"))};
            writes.append(account_line(t, posting, stock_account, posting.paid, posting.paid));
            writes.append(account_line(t, posting, cash_account, posting.paid, posting.paid));
        }

        t.journal = {QStringLiteral("HESAP ODEME"),
                     QStringLiteral("P.O.S.: ") + hall + QStringLiteral(" MasaNo:") + t.selection.table, QString(),
                     QStringLiteral("Toplam:") + bill.text(QStringLiteral("subtotal"))};
        writes.append(journal_entry_statement(t));

        writes.append(stock_movements(lines, answers.mid(3),
                                      {stock_account, hall, t.selection.table, bill_number, posting.date, posting.time,
                                       bill.number(QStringLiteral("indpercent"))}));
        writes.append(bill_record(t, posting));
        writes.append(empty_table(t));
        t.db.batch(writes);
        posted = true;
    });
    return posted;
}

bool close_bill(Terminal& t, const QString& payment_type)
{
    if (t.selection.table.isEmpty())
        return false;
    // The receipt and the slip come first; a receipt its printer did not take ends
    // the closing before the slip and before anything is posted (a slip that fails
    // is logged and named, and the closing goes on). A table emptied meanwhile
    // prints nothing. A bill closed before it was printed gets its number first,
    // so that the receipt carries the number the bill record and the cash-desk
    // line get.
    const HallSettings hall = HallSettings::load(t);
    const bool printing = hall.hesapkapanis;
    if (printing && ensure_bill_number(t, TableWithoutBill::LeftAsIs)) {
        if (!print_closing_receipt(t, payment_type))
            throw OutputError(
                QStringLiteral("Closing of table %1 not posted: its receipt did not print").arg(t.selection.table));
        print_fiscal_slip(t, payment_type);
    }
    const bool posted = post_closing(t, payment_type);
    t.selection.table.clear();
    reload_selected_table(t);
    rebuild_grid(t);
    return posted;
}

std::optional<SelectedTable> pay_bill(Terminal& t)
{
    if (t.selection.table.isEmpty() || !HallSettings::load(t).quilhesapkapat || !selected_table_holds_bill(t))
        return std::nullopt;
    if (!administrator_agreed(t.ui.run_prompt(PromptMode::CloseBill)))
        return std::nullopt;
    t.ui.show_screen(Screen::hizlihesap_frm);
    // A closing leaves no table selected; leaving the payment screen changes nothing.
    if (t.selection.table.isEmpty())
        return SelectedTable{};
    return std::nullopt;
}

} // namespace quil
