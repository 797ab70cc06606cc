/*
 * Runs read-only SQL checks over the shared tables and records each broken rule as a Violation
 * that names the rule and the offending row. check_invariants runs the checks in a fixed order, so
 * the violations come out grouped by rule in that order. Only the stored-totals check is limited
 * to one hall. The duplicate, queue, cash-desk and closed-table checks read every hall.
 */
#include "load/invariants.h"

#include "terminal/terminal.h"
#include "totals/bill_totals.h"

#include <QHash>

namespace quil {

namespace {

void duplicates(Terminal& t, const QString& invariant, const QString& sql, const QString& column, QList<Violation>& out)
{
    // The query must return the checked column and a count named n. Each row it returns is one
    // value that was seen more than once.
    for (const Row& row : t.db.select(sql))
        out.append(
            {invariant, column + ' ' + row.text(column) + QStringLiteral(" appears %1 times").arg(row.text("n"))});
}

// Reads only: a second check finds what the first one found.
void open_table_totals(Terminal& t, const QString& hall, QList<Violation>& out)
{
    // A non-empty waiter marks an open table. The last check treats an empty or null waiter as a
    // closed table.
    const Rows tables = t.db.select(
        QStringLiteral("SELECT Masa, total, subtotal FROM Q_master_table WHERE hall_name = ? AND waiter <> ''"),
        {hall});
    for (const Row& table : tables) {
        const QString number = table.text("Masa");
        const BillTotals expected = compute_totals(t, hall, number);
        if (table.money("total") != expected.total || table.money("subtotal") != expected.subtotal)
            out.append(
                {QStringLiteral("stored totals"), QStringLiteral("table %1: stored %2 / %3, recalculated %4 / %5")
                                                      .arg(number, table.text("total"), table.text("subtotal"),
                                                           expected.total.general(), expected.subtotal.general())});
    }
}

void closed_bills_have_one_cash_line(Terminal& t, QList<Violation>& out)
{
    QHash<QString, int> cash_lines;
    // Cash lines are keyed by their trimmed text, while bill numbers are looked up as read, so
    // padding on the cash side does not hide a match.
    for (const Row& row : t.db.select(QStringLiteral("SELECT ADEGIS FROM Q_kasa_detay")))
        ++cash_lines[row.text("ADEGIS").trimmed()];
    const Rows closed =
        t.db.select(QStringLiteral("SELECT adisyon FROM Q_adisyon WHERE islem IS NOT NULL AND islem <> ''"));
    for (const Row& bill : closed) {
        const int lines = cash_lines.value(bill.text("adisyon"));
        // Zero lines and two or more lines both break the rule. value() gives 0 for a missing key,
        // so a closed bill with no cash row reads "has 0".
        if (lines != 1)
            out.append({QStringLiteral("one cash-desk line per closed bill"),
                        QStringLiteral("bill %1 has %2").arg(bill.text("adisyon")).arg(lines)});
    }
}

} // namespace

QList<Violation> check_invariants(Terminal& t, const QString& hall)
{
    QList<Violation> out;
    duplicates(t, QStringLiteral("unique line codes"),
               QStringLiteral("SELECT sil, COUNT(*) AS n FROM Q_master_detay GROUP BY sil HAVING COUNT(*) > 1"),
               QStringLiteral("sil"), out);
    duplicates(t, QStringLiteral("unique bill numbers"),
               QStringLiteral("SELECT adisyon, COUNT(*) AS n FROM Q_adisyon GROUP BY adisyon HAVING COUNT(*) > 1"),
               QStringLiteral("adisyon"), out);
    // The same rule again, for bill numbers held on table rows. An Adsno of zero or below is left
    // out, so tables without a number never count as duplicates.
    duplicates(t, QStringLiteral("unique bill numbers"),
               QStringLiteral("SELECT Adsno, COUNT(*) AS n FROM Q_master_table WHERE Adsno > 0 "
                              "GROUP BY Adsno HAVING COUNT(*) > 1"),
               QStringLiteral("Adsno"), out);
    open_table_totals(t, hall, out);
    // Returns (iade = 1) need not keep their order line. A queued new item must match an order
    // line on line code, hall and table.
    for (const Row& row :
         t.db.select(QStringLiteral("SELECT q.QT_ID, q.masa FROM Q_master_delete q WHERE q.iade = 0 AND NOT EXISTS "
                                    "(SELECT 1 FROM Q_master_detay d WHERE d.sil = q.sil AND d.hall_name = q.hall_name "
                                    "AND d.masa = q.masa)")))
        out.append({QStringLiteral("queue row with its order line"),
                    QStringLiteral("queue row %1 of table %2").arg(row.text("QT_ID"), row.text("masa"))});
    closed_bills_have_one_cash_line(t, out);
    for (const Row& row : t.db.select(QStringLiteral(
             "SELECT d.QD_ID, d.masa FROM Q_master_detay d JOIN Q_master_table m "
             "ON m.hall_name = d.hall_name AND m.Masa = d.masa WHERE m.waiter = '' OR m.waiter IS NULL")))
        out.append({QStringLiteral("no order line on a closed table"),
                    QStringLiteral("line %1 of table %2").arg(row.text("QD_ID"), row.text("masa"))});
    return out;
}

} // namespace quil
