/*
 * Gives the selected table a bill number and stores its recomputed totals, in one transaction that
 * first locks the table row. number_bill does the work. ensure_bill_number keeps
 * t.selection.bill_number unchanged if the transaction throws, and returns false only when
 * LeftAsIs meets a table that holds no bill.
 */
#include "bill_printing/bill_number.h"

#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"

namespace quil {

namespace {

// An empty text or "0" means no bill number has been given yet.
bool numbered(const QString& number) { return !number.isEmpty() && number != QLatin1String("0"); }

// The transaction of ensure_bill_number: sets `number` to the table's and `held`
// to whether it holds a bill.
void number_bill(Terminal& t, TableWithoutBill without_bill, const std::function<Statement()>& also, QString& number,
                 bool& held)
{
    t.db.transaction([&] {
        const QList<Rows> answers = t.db.batch(
            {lock_selected_table_statement(t), order_lines_sum_statement(t.selection.hall, t.selection.table)});
        const Row bill = keep_table_row(t, answers[0]);
        const OrderLinesSum lines = order_lines_sum_of(answers[1]);
        held = holds_bill(bill, lines.any);
        // Returns from the transaction without writing anything, leaving number empty.
        if (without_bill == TableWithoutBill::LeftAsIs && !held)
            return;
        // The totals the bill will show are recomputed under the same lock.
        ColumnValues columns = billing_totals(t, bill, lines);
        number = bill.text(QStringLiteral("Adsno"));
        if (!numbered(number)) {
            // A new number is drawn only when the row has none, so an existing Adsno is kept.
            number = QString::number(t.db.next_bill_number());
            columns.append({QStringLiteral("Adsno"), number});
        }
        QList<Statement> writes = table_row_update(t.selection.hall, t.selection.table, columns);
        // Both the row and bill_number are set before also() runs, so the caller's statement can
        // use the new totals and number.
        t.selection.row = with_values(bill, columns);
        if (also) {
            t.selection.bill_number = number;
            writes.append(also());
        }
        t.db.batch(writes);
    });
}

} // namespace

bool holds_bill(const Row& bill, bool has_lines)
{
    if (bill.empty())
        return false;
    if (has_lines)
        return true;
    // Without order lines, a non-empty value other than "0" in any of these columns makes the row
    // a bill. For example, a table with only pax "2" counts.
    for (const char* column : {"subtotal", "total", "pax", "kuv_tut", "on_odeme", "Adsno"}) {
        const QString value = bill.text(QLatin1String(column));
        if (!value.isEmpty() && value != QLatin1String("0"))
            return true;
    }
    return false;
}

bool ensure_bill_number(Terminal& t, TableWithoutBill without_bill, const std::function<Statement()>& also)
{
    QString number;
    bool held = true;
    const QString number_before = t.selection.bill_number;
    try {
        number_bill(t, without_bill, also, number, held);
    } catch (...) {
        t.selection.bill_number = number_before; // nothing of it was stored
        throw;
    }
    if (without_bill == TableWithoutBill::LeftAsIs && !held)
        return false;
    t.selection.bill_number = number;
    return true;
}

} // namespace quil
