#include "bill_printing/bill_number.h"

#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"

namespace quil {

namespace {

bool numbered(const QString& number) { return !number.isEmpty() && number != QLatin1String("0"); }

} // namespace

bool holds_bill(const Row& bill, bool has_lines)
{
    if (bill.empty())
        return false;
    if (has_lines)
        return true;
    for (const char* column : {"subtotal", "total", "pax", "kuv_tut", "on_odeme", "Adsno"}) {
        const QString value = bill.text(QLatin1String(column));
        if (!value.isEmpty() && value != QLatin1String("0"))
            return true;
    }
    return false;
}

bool ensure_bill_number(Terminal& t, TableWithoutBill without_bill)
{
    QString number;
    bool held = true;
    t.db.transaction([&] {
        const Row bill = lock_table_row(t);
        const OrderLinesSum lines = order_lines_sum(t.db, t.selection.hall, t.selection.table);
        held = holds_bill(bill, lines.any);
        if (without_bill == TableWithoutBill::LeftAsIs && !held)
            return;
        // The totals the bill will show are recomputed under the same lock.
        ColumnValues columns = billing_totals(t, bill, lines);
        number = bill.text(QStringLiteral("Adsno"));
        if (!numbered(number)) {
            number = QString::number(t.db.next_bill_number());
            columns.append({QStringLiteral("Adsno"), number});
        }
        update_table_row(t.db, t.selection.hall, t.selection.table, columns);
        t.selection.row = with_values(bill, columns);
    });
    if (without_bill == TableWithoutBill::LeftAsIs && !held)
        return false;
    t.selection.bill_number = number;
    return true;
}

} // namespace quil
