/*
 * Stores one order line on a table inside a single database transaction. A first batch takes the
 * table's lock and, for an uncounted item, the next line code. The credit and the count are then
 * checked. A second batch writes the provisional totals, the journal row, the kitchen queue row,
 * the order line, and finally reads the queue back. A Refusal is thrown before the second batch
 * runs, and the count's own UPDATE is the only write tried before it.
 */
#include "terminal/line_store.h"

#include "core/numbers.h"
#include "store/journal.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

const QString kCountRead = QStringLiteral("SELECT bgnsat FROM Q_ITEMS WHERE URUN = ? AND GRUP = ? AND ADI = ?");
// Lowered in the statement, under the same rule as the check: another table's add of
// the item may have come between the read and the write.
const QString kCountWrite =
    QStringLiteral("UPDATE Q_ITEMS SET bgnsat = bgnsat - ? WHERE kodu = ? AND bgnsat > ? AND bgnsat <> 1");

// Lowers a counted item's count by the line's quantity; false when it cannot give it.
bool lower_count(Database& db, const LineDraft& line, double quantity)
{
    // The item is looked up by group and name with URUN fixed at 1, but the write below picks it
    // by item code.
    const Row item = db.first(kCountRead, {1, line.group, line.item_name});
    // A missing item reads as 0 left, which the next check lets through as not counted.
    const double remaining = item.empty() ? 0 : item.number(QStringLiteral("bgnsat"));
    if (remaining < 1)
        return true; // no longer counted, or gone
    // The short-circuit skips the write when the count cannot give the quantity. Because the
    // UPDATE repeats the same test, a count another terminal changed after the read changes no row
    // and yields false. With 5 left and 2 asked, it lowers the count to 3.
    return !exhausted(remaining, quantity) && db.exec(kCountWrite, {quantity, line.item_code, quantity}) > 0;
}

} // namespace

// Remaining 4 with quantity 4, or remaining 1 with any quantity, is exhausted; remaining 4 with
// quantity 3 is not.
bool exhausted(double remaining, double quantity) { return remaining == 1 || quantity >= remaining; }

bool within_credit(const Row& table_row, Money amount)
{
    // The hall's credit sits in the subtotal as a negative sum, so the line fits while the sum
    // stays at or below zero. A subtotal of −50 takes an amount of 30 (giving −20) but refuses 60
    // (giving 10).
    return amount + table_row.money(QStringLiteral("subtotal")) <= Money();
}

Statement queue_statement(const QString& hall, const QString& table)
{
    // QT_ID descending puts the newest queue row first.
    return {QStringLiteral("SELECT * FROM Q_master_delete WHERE hall_name = ? AND masa = ? ORDER BY QT_ID DESC"),
            {hall, table}};
}

StoredLine store_line(Terminal& t, const TableKey& key, const LineDraft& line, KitchenState kitchen)
{
    const QString& hall = key.hall;
    const QString& table = key.table;
    const bool sent = kitchen == KitchenState::AlreadySent;
    const double quantity = num::parse(line.quantity);
    StoredLine stored;
    t.db.transaction([&] {
        // Cleared at the top of the body, so the result holds only what this run of it read and
        // decided.
        stored = {};
        // The line code comes with the table's lock, each lock in its place as in
        // every writer: the counter row, the most wanted lock of all terminals, is
        // then held for the batch below and the commit only. A counted item's count
        // is lowered between the two, as the count's other writers take them.
        QList<Statement> locks{lock_table_statement(t, hall, table)};
        // A counted item's code is taken after its count is lowered, through next_line_code. Only
        // an uncounted item takes it here, in the lock's batch, and its answer is answers[1].
        if (!line.counted)
            locks.append(t.db.line_code_statement());
        const QList<Rows> answers = t.db.batch(locks);
        // value(0) gives an empty Row when the lock statement found no table row.
        stored.table_row = answers[0].value(0);
        const Row& bill = stored.table_row;
        // Credit is checked before the count is touched, so a NoCredit refusal follows no write at
        // all.
        if (line.credit_hall && !within_credit(bill, line.amount))
            throw Refusal{Refusal::NoCredit};
        // A line whose ticket already printed is stored even when the count falls short;
        // count_short tells the caller so.
        if (line.counted && !lower_count(t.db, line, quantity)) {
            if (!sent)
                throw Refusal{Refusal::Exhausted};
            stored.count_short = true;
        }
        const double line_code = double(line.counted ? t.db.next_line_code()
                                                     : qint64(answers[1].value(0).number(QStringLiteral("SILME_NO"))));
        QList<Statement> statements;
        if (line.reservation)
            statements.append({QStringLiteral("INSERT INTO Q_Mars (hall_name, Masa, MADI, adet) VALUES (?, ?, ?, ?)"),
                               {hall, table, line.item_name, quantity}});
        // Provisional totals; the cover charge comes with the first money on the table.
        const bool first_money = bill.money(QStringLiteral("subtotal")).is_zero();
        const Money cover = first_money ? bill.money(QStringLiteral("kuv_tut")) : Money();
        const Money& amount = line.amount;
        const Money new_total = (amount + bill.money(QStringLiteral("total")) + cover).in_general_form();
        const Money new_subtotal = (amount + bill.money(QStringLiteral("subtotal")) + cover).in_general_form();
        // adisyaz goes back to 0 with each line, and the table's waiter, waiter code, arrival time
        // and date are overwritten from the line.
        statements.append({QStringLiteral("UPDATE Q_master_table SET adisyaz = ?, subtotal = ?, total = ?, waiter = ?, "
                                          "waipwd = ?, gelissaat = ?, today = ? WHERE masa = ? AND hall_name = ?"),
                           {0, new_subtotal.value(), new_total.value(), line.table_waiter, line.table_waiter_code,
                            line.arrival_time, t.db.date_value(line.date), table, hall}});

        // The journal row carries the amount as five-decimal text. Its bill number is the line's
        // own when set, else the Adsno the lock read.
        statements.append(journal_statement({.gun = line.date,
                                             .zaman = line.time,
                                             .garson = line.line_waiter,
                                             .sebep = QStringLiteral("Ekle"),
                                             .urun_adi = line.item_name,
                                             .adet = line.quantity,
                                             .hall_name = hall,
                                             .masa = table,
                                             .username = line.line_waiter,
                                             .total = line.amount.five_decimals(),
                                             .adisyon = line.bill_number.value_or(bill.text(QStringLiteral("Adsno"))),
                                             .item_trans = QString(),
                                             .bill_trans = QString(),
                                             .deta = QStringLiteral("Ekle")}));

        // Only a line not yet sent gets a queue row, marked "gonder"; an empty articel_id is
        // stored as 0.
        if (!sent)
            statements.append({QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, "
                                              "ReceteKodu, ReceteAdi, adet, category, department, articel_id) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {line_code, QStringLiteral("gonder"), line.options_text, hall, table, line.item_code,
                                line.item_name, quantity, line.category, line.department,
                                line.articel_id.isEmpty() ? 0 : qlonglong(num::parse(line.articel_id))}});

        // The cost is the unit cost times the parsed quantity; yaz below marks sent lines with 1.
        const Money cost = (line.unit_cost * quantity).in_general_form();
        statements.append(
            {QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, masa, ozellik, ReceteKodu, ReceteAdi, "
                            "categori, Department, mal, bfiyat, adet, total, yaz, sip_time, fatura, waiter) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {line_code, hall, table, line.options_text, line.item_code, line.item_name, line.category, line.department,
              cost.value(), line.unit_price.value(), quantity, amount.value(), sent ? 1 : 0, line.time,
              line.invoice_class, line.line_waiter}});
        // The queue read must stay the last statement, since its answer is taken as the batch's
        // last.
        statements.append(queue_statement(hall, table));
        stored.queue = t.db.batch(statements).last();
    });
    return stored;
}

} // namespace quil
