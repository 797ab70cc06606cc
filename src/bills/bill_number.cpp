#include "bills/bill_number.h"

#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"

namespace quil {

void ensure_bill_number(Terminal& t)
{
    QString number;
    t.db.transaction([&] {
        // The totals the bill will show are recomputed under the same lock.
        recalculate_for_billing(t);
        number = lock_table_row(t).text(QStringLiteral("Adsno"));
        if (!number.isEmpty() && number != QLatin1String("0"))
            return;
        number = QString::number(t.db.next_bill_number());
        t.db.exec(QStringLiteral("UPDATE Q_master_table SET Adsno = ? WHERE masa = ? AND hall_name = ?"),
                  {number, t.f.masano, t.f.pos_ed});
    });
    t.f.adi_ed = number;
}

} // namespace quil
