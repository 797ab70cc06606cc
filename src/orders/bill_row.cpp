#include "orders/bill_row.h"

#include "core/terminal.h"
#include "tables/table_queries.h"

namespace quil {

const Row& lock_table_row(Terminal& t)
{
    // A write that changes nothing: the row stays locked until the transaction ends.
    t.db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = adisyaz WHERE masa = ? AND hall_name = ?"),
              {t.f.masano, t.f.pos_ed});
    return load_table_row(t);
}

} // namespace quil
