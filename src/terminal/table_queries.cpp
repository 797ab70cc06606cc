#include "terminal/table_queries.h"

#include "store/dialect.h"
#include "terminal/terminal.h"

namespace quil {

Row read_table_row(Database& db, const QString& hall, const QString& table)
{
    return db.first(QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND masa = ?"), {hall, table});
}

const Row& load_table_row(Terminal& t)
{
    t.selection.row = read_table_row(t.db, t.selection.hall, t.selection.table);
    return t.selection.row;
}

const Row& load_table_row_with_queue(Terminal& t)
{
    t.selection.row = t.db.first(QStringLiteral("SELECT m.*, (SELECT COUNT(*) FROM Q_master_delete d "
                                                "WHERE d.masa = m.Masa AND d.hall_name = m.hall_name) AS waiting_lines "
                                                "FROM Q_master_table m WHERE m.hall_name = ? AND m.masa = ?"),
                                 {t.selection.hall, t.selection.table});
    return t.selection.row;
}

Row lock_table(Terminal& t, const QString& hall, const QString& table)
{
    return t.db.first(
        t.db.dialect().locking_select(QStringLiteral("Q_master_table"), QStringLiteral("masa = ? AND hall_name = ?")),
        {table, hall});
}

const Row& lock_table_row(Terminal& t)
{
    t.selection.row = lock_table(t, t.selection.hall, t.selection.table);
    return t.selection.row;
}

const Rows& load_order_lines(Terminal& t)
{
    t.selection.lines =
        t.db.select(QStringLiteral("SELECT * FROM Q_master_detay WHERE masa = ? AND hall_name = ? ORDER BY QD_ID"),
                    {t.selection.table, t.selection.hall});
    t.selection.lines_loaded = true;
    return t.selection.lines;
}

} // namespace quil
