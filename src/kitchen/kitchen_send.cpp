#include "kitchen/kitchen_send.h"

#include "core/error.h"
#include "kitchen/food_ticket.h"
#include "kitchen/kitchen_queue.h"
#include "printing/print_channel.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

#include <QFile>

namespace quil {

namespace {

bool food_ticket_on(const StationConfig& station)
{
    const QString path = station.tumyaz.trimmed();
    return !path.isEmpty() && path != QLatin1String("0");
}

void send_new_items(Terminal& t, const KitchenQueue& queue)
{
    BusyCursor busy(t.ui);
    // Every department's printer is opened at the same time: printers that do
    // not answer cost the send one timeout, not one per department.
    QStringList printer_names;
    for (const DepartmentQueue& department : queue.departments)
        if (!department.new_items.isEmpty())
            printer_names << department.printer;
    PrinterBatch printers(t, printer_names);
    for (const DepartmentQueue& department : queue.departments) {
        if (department.new_items.isEmpty())
            continue;
        TicketHead head = table_head(t);
        head.waiter = department.waiter;
        const bool printed =
            send_print_job(t, kitchen_ticket(head, ticket_items(department.new_items)), QStringLiteral("siparis.txt"),
                           department.printer, SendMode::Plain, &printers);
        // Rows leave the queue by their own keys once the printer took the ticket:
        // rows added meanwhile, and the rows of a failed ticket, wait for the next send.
        if (printed)
            delete_queue_rows(t, department.new_items);
    }
}

// The return spool file is left empty after each return ticket.
void empty_return_spool()
{
    QFile spool(QStringLiteral("iade.txt"));
    if (!spool.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OutputError(QStringLiteral("iade.txt: ") + spool.errorString());
}

void send_returns(Terminal& t, const KitchenQueue& queue)
{
    BusyCursor busy(t.ui);
    for (const DepartmentQueue& department : queue.departments) {
        if (department.returns.isEmpty())
            continue;
        const bool printed = send_print_job(t, return_ticket(table_head(t), ticket_items(department.returns)),
                                            QStringLiteral("iade.txt"), department.printer, SendMode::Plain);
        empty_return_spool();
        if (printed)
            delete_queue_rows(t, department.returns);
    }
    if (queue.unroutable_returns)
        delete_unroutable_returns(t);
}

} // namespace

void btnGonderClick(Terminal& t)
{
    if (t.selection.table.isEmpty())
        return;
    send_to_kitchen(t);
    rebuild_grid(t);
}

void send_to_kitchen(Terminal& t)
{
    // Held from the first read of the queue to the deletion of what was printed:
    // a send of this table on another terminal waits, then finds only what is new.
    const PrintLock printing = table_print_lock(t, t.selection.hall, t.selection.table);
    if (food_ticket_on(t.station))
        print_food_ticket(t);
    // Read under the table's lock, with the lines just marked sent, in one
    // transaction (the batch's own): rows queued later wait for the next send.
    const KitchenQueue queue = kitchen_queue_of(
        t.db.batch({lock_selected_table_statement(t),
                    {QStringLiteral("UPDATE Q_master_detay SET yaz = ? WHERE hall_name = ? AND masa = ?"),
                     {1, t.selection.hall, t.selection.table}},
                    kitchen_queue_statement(t)})
            .last());
    send_new_items(t, queue);
    send_returns(t, queue);
    reload_selected_table(t);
}

} // namespace quil
