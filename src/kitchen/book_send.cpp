/*
 * Prints the selected table's waiting order-book lines, one kitchen ticket per routed department.
 * departments_of groups the waiting actions by department, drops departments without a printer,
 * and orders departments by name and lines by article id. covers_of picks the covers for the
 * ticket head. send_book_to_kitchen opens one PrinterBatch for all the printers, then for each
 * department marks its lines Printing, sends the ticket, and marks the lines Printed or Waiting
 * again by the send's result.
 */
#include "kitchen/book_send.h"

#include "core/numbers.h"
#include "kitchen/kitchen_queue.h"
#include "printing/print_channel.h"
#include "store/text_collation.h"
#include "terminal/terminal.h"

#include <algorithm>

namespace quil {

namespace {

struct BookDepartment {
    QString name;
    QString printer;
    QList<BookAction> actions; // in menu-group order, then as taken
};

// The table's waiting lines by department, departments in the database's order of
// their names, as the kitchen send reads its queue; departments without routing wait.
QList<BookDepartment> departments_of(Terminal& t, const QList<BookAction>& actions)
{
    QList<BookDepartment> departments;
    for (const BookAction& action : actions) {
        // Lines marked Printing or Printed are skipped, so they are not printed a second time.
        if (action.ticket != BookTicket::Waiting)
            continue;
        const auto found = std::find_if(departments.begin(), departments.end(), [&](const BookDepartment& d) {
            // Names that compare_text finds equal share one ticket; the first spelling seen is
            // kept.
            return compare_text(d.name, action.line.department) == 0;
        });
        if (found != departments.end()) {
            found->actions.append(action);
            continue;
        }
        // Routing is looked up with the hall of the first line seen for that department.
        const QString printer = t.menu.printer(action.table.hall, action.line.department);
        // A department without a printer is not added, so each of its later lines looks the
        // printer up again, and all of them stay Waiting.
        if (!printer.isEmpty())
            departments.append({action.line.department, printer, {action}});
    }
    std::stable_sort(departments.begin(), departments.end(),
                     [](const BookDepartment& a, const BookDepartment& b) { return compare_text(a.name, b.name) < 0; });
    for (BookDepartment& department : departments)
        std::stable_sort(department.actions.begin(), department.actions.end(),
                         [](const BookAction& a, const BookAction& b) {
                             // Article ids compare as numbers, so "9" comes before "10"; a
                             // non-numeric id reads as 0 and goes first, and the stable sort keeps
                             // the taken order among equal ids.
                             return a.line.articel_id.toLongLong() < b.line.articel_id.toLongLong();
                         });
    return departments;
}

// The covers typed offline on opening the table, else the table's as last read.
QString covers_of(Terminal& t, const QList<BookAction>& actions)
{
    for (const BookAction& action : actions)
        if (action.covers)
            return QString::number(action.covers->count);
    // Without covers typed offline and without a pax column, the head shows no covers.
    return t.selection.row.has(QStringLiteral("pax")) ? t.selection.row.text(QStringLiteral("pax")) : QString();
}

} // namespace

void send_book_to_kitchen(Terminal& t)
{
    const QList<BookAction> actions = t.book->actions_of({t.selection.hall, t.selection.table});
    const QList<BookDepartment> departments = departments_of(t, actions);
    if (departments.isEmpty())
        return;
    BusyCursor busy(t.ui);
    QStringList printer_names;
    for (const BookDepartment& department : departments)
        printer_names << department.printer;
    PrinterBatch printers(t, printer_names);
    TicketHead head = table_head(t);
    head.pax = covers_of(t, actions);
    for (const BookDepartment& department : departments) {
        QList<qint64> seqs;
        QList<TicketItem> items;
        for (const BookAction& action : department.actions) {
            // The sequence numbers let the department's lines be marked in one call.
            seqs << action.seq;
            // As the queue row gives them back: the quantity stored as a number.
            items << TicketItem{action.line.item_name, num::general(num::parse(action.line.quantity)),
                                action.line.options_text};
        }
        // The ticket's waiter is that of the department's first line after sorting.
        head.waiter = department.actions.first().line.line_waiter;
        // Marked before sending, so a line in this state has been handed to the printer but not
        // yet confirmed.
        t.book->set_ticket(seqs, BookTicket::Printing);
        const bool printed = send_print_job(t, kitchen_ticket(head, items), QStringLiteral("siparis.txt"),
                                            department.printer, SendMode::Plain, &printers);
        t.book->set_ticket(seqs, printed ? BookTicket::Printed : BookTicket::Waiting);
    }
}

} // namespace quil
