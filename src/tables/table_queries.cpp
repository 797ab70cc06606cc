/*
 * Reads the selected table's row and order lines into Terminal fields, keyed by t.f.pos_ed and
 * t.f.masano, and a given table's kitchen queue rows on demand.
 */
#include "tables/table_queries.h"

#include "core/terminal.h"

namespace quil {

const Row& load_table_row(Terminal& t)
{
    // The returned reference points at t.masahar, so the next call overwrites what an earlier
    // caller holds.
    t.masahar = t.db.first(QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND masa = ?"),
                           {t.f.pos_ed, t.f.masano});
    return t.masahar;
}

const Rows& load_order_lines(Terminal& t)
{
    t.masadetay = t.db.select(
        QStringLiteral("SELECT * FROM Q_master_detay WHERE masa = ? AND hall_name = ? ORDER BY QD_ID"),
        {t.f.masano, t.f.pos_ed});
    t.masadetay_open = true;
    return t.masadetay;
}

Rows load_waiting_lines(Terminal& t, const QString& hall, const QString& table)
{
    return t.db.select(
        QStringLiteral("SELECT ReceteKodu, adet, QT_ID FROM Q_master_delete WHERE masa = ? AND hall_name = ?"),
        {table, hall});
}

} // namespace quil
