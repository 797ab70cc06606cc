#include "kitchen/kitchen_queue.h"

#include "terminal/terminal.h"

namespace quil {

namespace {

const QString kToSend = QStringLiteral("gonder");
const QString kFood = QStringLiteral("Yiyecek");

// What a ticket prints of a queue row.
const QString kTicketRows =
    QStringLiteral("SELECT d.QT_ID, d.ReceteAdi, d.adet, d.sil, d.ozellik FROM Q_master_delete d");

// Only rows whose hall and department have a routing row are printable; the
// EXISTS keeps each row once even when a department has several routing rows.
const QString kRouted = QStringLiteral(" AND EXISTS (SELECT 1 FROM Q_Admin_Details a"
                                       " WHERE a.hall_name = d.hall_name AND a.DEPARTMENT = d.department)");

QueueRows queue_rows(const Rows& rows)
{
    QueueRows result;
    for (const Row& row : rows)
        result.append({row.value(QStringLiteral("QT_ID")),
                       row.value(QStringLiteral("sil")),
                       {row.text(QStringLiteral("ReceteAdi")), row.text(QStringLiteral("adet")),
                        row.text(QStringLiteral("ozellik"))}});
    return result;
}

QString table_text(const Row& row, const QString& column) { return row.has(column) ? row.text(column) : QString(); }

} // namespace

QList<TicketItem> ticket_items(const QueueRows& rows)
{
    QList<TicketItem> items;
    for (const QueueRow& row : rows)
        items << row.item;
    return items;
}

QStringList queue_departments(Terminal& t)
{
    QStringList departments;
    const Rows rows = t.db.select(
        QStringLiteral("SELECT department FROM Q_master_delete WHERE masa = ? AND hall_name = ? GROUP BY department"),
        {t.f.masano, t.f.pos_ed});
    for (const Row& row : rows)
        departments << row.text(QStringLiteral("department"));
    return departments;
}

QueueRows new_items(Terminal& t, const QString& department)
{
    return queue_rows(t.db.select(
        kTicketRows +
            QStringLiteral(" WHERE d.masa = ? AND d.hall_name = ? AND d.gndr = ? AND d.department = ? AND d.iade = ?") +
            kRouted + QStringLiteral(" ORDER BY d.articel_id, d.QT_ID"),
        {t.f.masano, t.f.pos_ed, kToSend, department, 0}));
}

QueueRows returned_items(Terminal& t, const QString& department)
{
    return queue_rows(t.db.select(
        kTicketRows + QStringLiteral(" WHERE d.masa = ? AND d.hall_name = ? AND d.department = ? AND d.iade = ?") +
            kRouted + QStringLiteral(" ORDER BY d.QT_ID"),
        {t.f.masano, t.f.pos_ed, department, 1}));
}

bool kitchen_items_waiting(Terminal& t)
{
    return !t.db.first(QStringLiteral("SELECT d.QT_ID FROM Q_master_delete d"
                                      " WHERE d.masa = ? AND d.hall_name = ? AND d.gndr = ? AND d.iade = ?") +
                           kRouted,
                       {t.f.masano, t.f.pos_ed, kToSend, 0})
                .empty();
}

QueueRows food_items(Terminal& t)
{
    return queue_rows(t.db.select(
        kTicketRows +
            QStringLiteral(" WHERE d.category = ? AND d.masa = ? AND d.hall_name = ? AND d.gndr = ? AND d.iade = ?") +
            kRouted + QStringLiteral(" ORDER BY d.QT_ID"),
        {kFood, t.f.masano, t.f.pos_ed, kToSend, 0}));
}

QString department_printer(Terminal& t, const QString& hall, const QString& department)
{
    const Rows rows =
        t.db.select(QStringLiteral("SELECT PRNT_PATH FROM Q_Admin_Details WHERE hall_name = ? AND DEPARTMENT = ?"),
                    {hall, department});
    // Several routing rows for one department: the last one read wins.
    return rows.isEmpty() ? QString() : rows.last().text(QStringLiteral("PRNT_PATH"));
}

void delete_unroutable_returns(Terminal& t)
{
    t.db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ? AND iade = ? AND NOT EXISTS "
                             "(SELECT 1 FROM Q_Admin_Details a WHERE a.hall_name = Q_master_delete.hall_name "
                             "AND a.DEPARTMENT = Q_master_delete.department)"),
              {t.f.masano, t.f.pos_ed, 1});
}

void delete_queue_rows(Terminal& t, const QueueRows& rows)
{
    t.db.transaction([&] {
        for (const QueueRow& row : rows)
            t.db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE QT_ID = ?"), {row.id});
    });
}

TicketHead table_head(Terminal& t)
{
    return {t.f.pos_ed,
            t.f.masano,
            table_text(t.masahar, QStringLiteral("pax")),
            table_text(t.masahar, QStringLiteral("waiter")),
            t.clock.date_text(),
            t.clock.time_text()};
}

} // namespace quil
