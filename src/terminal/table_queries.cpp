/*
 * Reads and locks a table's row and reads its order lines, keeping what it reads in t.selection.
 * Each query either runs at once (read_table_row, lock_table, load_order_lines) or is returned as
 * a Statement for a batch, whose answer the matching keep_ function then stores. With an order
 * book, keep_table_row and keep_order_lines also copy what they store into tables_read under the
 * hall-and-table key. load_table_row and lock_table_row store only into the selection.
 */
#include "terminal/table_queries.h"

#include "store/dialect.h"
#include "terminal/terminal.h"

namespace quil {

Row read_table_row(Database& db, const QString& hall, const QString& table)
{
    // The parameters follow the placeholders: hall first, then table. When no row matches, the
    // result is an empty Row.
    return db.first(QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND masa = ?"), {hall, table});
}

const Row& load_table_row(Terminal& t)
{
    t.selection.row = read_table_row(t.db, t.selection.hall, t.selection.table);
    return t.selection.row;
}

Statement table_row_with_queue_statement(Terminal& t)
{
    return {QStringLiteral("SELECT m.*, (SELECT COUNT(*) FROM Q_master_delete d "
                           "WHERE d.masa = m.Masa AND d.hall_name = m.hall_name) AS waiting_lines "
                           "FROM Q_master_table m WHERE m.hall_name = ? AND m.masa = ?"),
            {t.selection.hall, t.selection.table}};
}

Statement lock_table_statement(Terminal& t, const QString& hall, const QString& table)
{
    // Here the condition names masa before hall_name, so the parameters go table first, then hall.
    // This is the reverse of read_table_row's order.
    return {
        t.db.dialect().locking_select(QStringLiteral("Q_master_table"), QStringLiteral("masa = ? AND hall_name = ?")),
        {table, hall}};
}

Row lock_table(Terminal& t, const QString& hall, const QString& table)
{
    const Statement lock = lock_table_statement(t, hall, table);
    return t.db.first(lock.sql, lock.params);
}

Statement lock_selected_table_statement(Terminal& t)
{
    return lock_table_statement(t, t.selection.hall, t.selection.table);
}

const Row& keep_table_row(Terminal& t, const Rows& answer)
{
    // An empty answer clears the row, so the row of a table selected before does not stay behind
    // under the new table.
    t.selection.row = answer.isEmpty() ? Row() : answer.first();
    // tables_read is filled only when a book exists. Its key joins hall and table with a tab: hall
    // "Salon" and table "4" give "Salon\t4".
    if (t.book)
        t.tables_read[Terminal::table_read_key(t.selection.hall, t.selection.table)].row = t.selection.row;
    return t.selection.row;
}

const Row& lock_table_row(Terminal& t)
{
    t.selection.row = lock_table(t, t.selection.hall, t.selection.table);
    return t.selection.row;
}

Statement queue_rows_deletion(const QVariantList& ids)
{
    QStringList marks;
    // Each id gets one placeholder: three ids give "IN (?,?,?)", and the ids themselves become the
    // parameters in the same order.
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks.append(QStringLiteral("?"));
    return {QStringLiteral("DELETE FROM Q_master_delete WHERE QT_ID IN (%1)").arg(marks.join(',')), ids};
}

Statement order_lines_statement(const QString& hall, const QString& table)
{
    return {QStringLiteral("SELECT * FROM Q_master_detay WHERE masa = ? AND hall_name = ? ORDER BY QD_ID"),
            {table, hall}};
}

const Rows& keep_order_lines(Terminal& t, Rows lines)
{
    t.selection.lines = std::move(lines);
    // This is set even when no lines came back. selected_table_has_lines checks both this flag and
    // that the lines are not empty.
    t.selection.lines_loaded = true;
    if (t.book)
        t.tables_read[Terminal::table_read_key(t.selection.hall, t.selection.table)].lines = t.selection.lines;
    return t.selection.lines;
}

const Rows& load_order_lines(Terminal& t)
{
    const Statement read = order_lines_statement(t.selection.hall, t.selection.table);
    return keep_order_lines(t, t.db.select(read.sql, read.params));
}

} // namespace quil
