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
    t.masahar = read_table_row(t.db, t.f.pos_ed, t.f.masano);
    return t.masahar;
}

namespace {

Row read_locked_table_row(Terminal& t, const QString& hall, const QString& table)
{
    return t.db.first(
        t.db.dialect().locking_select(QStringLiteral("Q_master_table"), QStringLiteral("masa = ? AND hall_name = ?")),
        {table, hall});
}

} // namespace

void lock_table(Terminal& t, const QString& hall, const QString& table) { read_locked_table_row(t, hall, table); }

const Row& lock_table_row(Terminal& t)
{
    t.masahar = read_locked_table_row(t, t.f.pos_ed, t.f.masano);
    return t.masahar;
}

const Rows& load_order_lines(Terminal& t)
{
    t.masadetay =
        t.db.select(QStringLiteral("SELECT * FROM Q_master_detay WHERE masa = ? AND hall_name = ? ORDER BY QD_ID"),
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
