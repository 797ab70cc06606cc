#include "kitchen/course_firing.h"

#include "kitchen/kitchen_queue.h"
#include "printing/print_channel.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

// The first row's column text, "" when the lookup finds nothing.
QString lookup(Terminal& t, const QString& sql, const QVariantList& params, const QString& column)
{
    const Row row = t.db.first(sql, params);
    return row.empty() ? QString() : row.text(column);
}

// Item name → menu group → the group's department in the hall → its printer.
QString item_printer(Terminal& t, const QString& item_name)
{
    const QString group =
        lookup(t, QStringLiteral("SELECT GRUP FROM Q_ITEMS WHERE ADI = ?"), {item_name}, QStringLiteral("GRUP"));
    const QString department =
        lookup(t, QStringLiteral("SELECT DEPARTMENT FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ?"),
               {t.selection.hall, group}, QStringLiteral("DEPARTMENT"));
    return department_printer(t, t.selection.hall, department);
}

} // namespace

void btn18Click(Terminal& t)
{
    if (t.selection.table.isEmpty())
        return;
    if (HallSettings::load(t).ask_mrs)
        t.ui.show_screen(Screen::mars_frm);
}

void CourseFiring::load(Terminal& t)
{
    rows_ = t.db.select(QStringLiteral("SELECT * FROM Q_Mars WHERE Masa = ? AND hall_name = ? ORDER BY MDY_ID"),
                        {t.selection.table, t.selection.hall});
    selected_ = rows_.isEmpty() ? -1 : 0;
}

void CourseFiring::select(int row)
{
    if (row >= 0 && row < rows_.size())
        selected_ = row;
}

void CourseFiring::fire(Terminal& t)
{
    if (selected_ < 0)
        return;
    const Row& row = rows_[selected_];
    // The row is read again under the table's print lock: a course fired meanwhile
    // on another terminal is gone and prints no second ticket.
    const PrintLock printing =
        table_print_lock(t, row.text(QStringLiteral("hall_name")), row.text(QStringLiteral("Masa")));
    if (t.db.first(QStringLiteral("SELECT MDY_ID FROM Q_Mars WHERE MDY_ID = ?"), {row.value(QStringLiteral("MDY_ID"))})
            .empty())
        return;
    const TicketItem item{row.text(QStringLiteral("MADI")), row.text(QStringLiteral("adet")), {}};
    const PrintJob job = fire_ticket(row.text(QStringLiteral("hall_name")), row.text(QStringLiteral("Masa")), item);
    if (send_print_job(t, job, QStringLiteral("marsla.txt"), item_printer(t, item.name), SendMode::Plain))
        t.db.transaction([&] {
            lock_table(t, row.text(QStringLiteral("hall_name")), row.text(QStringLiteral("Masa")));
            t.db.exec(QStringLiteral("DELETE FROM Q_Mars WHERE MDY_ID = ?"), {row.value(QStringLiteral("MDY_ID"))});
        });
}

} // namespace quil
