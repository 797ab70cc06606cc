#include "kitchen/kitchen_queue.h"

#include "core/error.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

#include <algorithm>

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

QueueRow queue_row(const Row& row)
{
    return {
        row.value(QStringLiteral("QT_ID")),
        row.value(QStringLiteral("sil")),
        {row.text(QStringLiteral("ReceteAdi")), row.text(QStringLiteral("adet")), row.text(QStringLiteral("ozellik"))}};
}

QueueRows queue_rows(const Rows& rows)
{
    QueueRows result;
    for (const Row& row : rows)
        result.append(queue_row(row));
    return result;
}

// Every queue row of the table, grouped by department (rows of departments that
// compare equal share the key of the first of them) and in menu-group order
// within each, with the department's routing and the waiter of the row's order line.
const QString kSendRows = QStringLiteral(
    "SELECT d.QT_ID, d.ReceteAdi, d.adet, d.sil, d.ozellik, "
    "CASE WHEN d.gndr = ? AND d.iade = 0 THEN 1 ELSE 0 END AS new_item, "
    "CASE WHEN d.iade = 1 THEN 1 ELSE 0 END AS returned, "
    "(SELECT MIN(k.QT_ID) FROM Q_master_delete k WHERE k.masa = d.masa AND k.hall_name = d.hall_name "
    "AND k.department = d.department) AS department_key, "
    "(SELECT COUNT(*) FROM Q_Admin_Details a WHERE a.hall_name = d.hall_name AND a.DEPARTMENT = d.department) "
    "AS routes, "
    "(SELECT MAX(a.PRNT_PATH) FROM Q_Admin_Details a WHERE a.hall_name = d.hall_name "
    "AND a.DEPARTMENT = d.department) AS printer, "
    "(SELECT MAX(l.waiter) FROM Q_master_detay l WHERE l.sil = d.sil) AS line_waiter "
    "FROM Q_master_delete d WHERE d.masa = ? AND d.hall_name = ? ORDER BY d.department, d.articel_id, d.QT_ID");

QString table_text(const Row& row, const QString& column) { return row.has(column) ? row.text(column) : QString(); }

} // namespace

QList<TicketItem> ticket_items(const QueueRows& rows)
{
    QList<TicketItem> items;
    for (const QueueRow& row : rows)
        items << row.item;
    return items;
}

Statement kitchen_queue_statement(Terminal& t) { return {kSendRows, {kToSend, t.selection.table, t.selection.hall}}; }

KitchenQueue kitchen_queue_of(const Rows& answer)
{
    KitchenQueue queue;
    QVariant department_key;
    for (const Row& row : answer) {
        const bool returned = row.flag(QStringLiteral("returned"));
        if (row.number(QStringLiteral("routes")) == 0) {
            queue.unroutable_returns = queue.unroutable_returns || returned;
            continue;
        }
        if (queue.departments.isEmpty() || row.value(QStringLiteral("department_key")) != department_key) {
            department_key = row.value(QStringLiteral("department_key"));
            queue.departments.append({row.text(QStringLiteral("printer")), QString(), {}, {}});
        }
        DepartmentQueue& department = queue.departments.last();
        if (row.flag(QStringLiteral("new_item"))) {
            if (department.new_items.isEmpty())
                department.waiter = row.text(QStringLiteral("line_waiter"));
            department.new_items.append(queue_row(row));
        } else if (returned) {
            department.returns.append(queue_row(row));
        }
    }
    for (DepartmentQueue& department : queue.departments)
        std::stable_sort(department.returns.begin(), department.returns.end(),
                         [](const QueueRow& a, const QueueRow& b) { return a.id.toLongLong() < b.id.toLongLong(); });
    return queue;
}

Statement kitchen_items_waiting_statement(Terminal& t)
{
    return {QStringLiteral("SELECT d.QT_ID FROM Q_master_delete d"
                           " WHERE d.masa = ? AND d.hall_name = ? AND d.gndr = ? AND d.iade = ?") +
                kRouted,
            {t.selection.table, t.selection.hall, kToSend, 0}};
}

bool kitchen_items_waiting(Terminal& t)
{
    const Statement read = kitchen_items_waiting_statement(t);
    return !t.db.first(read.sql, read.params).empty();
}

QueueRows food_items(Terminal& t)
{
    return queue_rows(t.db.select(
        kTicketRows +
            QStringLiteral(" WHERE d.category = ? AND d.masa = ? AND d.hall_name = ? AND d.gndr = ? AND d.iade = ?") +
            kRouted + QStringLiteral(" ORDER BY d.QT_ID"),
        {kFood, t.selection.table, t.selection.hall, kToSend, 0}));
}

QString department_printer(Terminal& t, const QString& hall, const QString& department)
{
    return t.db
        .first(QStringLiteral("SELECT MAX(PRNT_PATH) AS PRNT_PATH FROM Q_Admin_Details "
                              "WHERE hall_name = ? AND DEPARTMENT = ?"),
               {hall, department})
        .text(QStringLiteral("PRNT_PATH"));
}

void delete_unroutable_returns(Terminal& t)
{
    t.db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ? AND iade = ? AND NOT EXISTS "
                             "(SELECT 1 FROM Q_Admin_Details a WHERE a.hall_name = Q_master_delete.hall_name "
                             "AND a.DEPARTMENT = Q_master_delete.department)"),
              {t.selection.table, t.selection.hall, 1});
}

void delete_queue_rows(Terminal& t, const QueueRows& rows)
{
    if (rows.isEmpty())
        return;
    QVariantList ids;
    for (const QueueRow& row : rows)
        ids.append(row.id);
    // The table's lock first, as every writer of the table takes it: two actions
    // on one table wait on each other instead of locking rows in crossing orders.
    // The batch is one transaction.
    try {
        t.db.batch({lock_selected_table_statement(t), queue_rows_deletion(ids)});
    } catch (const ConnectionLost&) {
        // Printed, but the server did not hear it: with a book the rows leave the
        // queue when it answers again, instead of printing a second time.
        if (t.book)
            t.book->remember_printed_rows({t.selection.hall, t.selection.table}, ids);
        throw;
    }
}

TicketHead table_head(Terminal& t)
{
    return {t.selection.hall,
            t.selection.table,
            table_text(t.selection.row, QStringLiteral("pax")),
            table_text(t.selection.row, QStringLiteral("waiter")),
            t.clock.date_text(),
            t.clock.time_text()};
}

} // namespace quil
