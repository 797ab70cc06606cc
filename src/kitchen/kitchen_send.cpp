#include "kitchen/kitchen_send.h"

#include "core/error.h"
#include "kitchen/food_ticket.h"
#include "kitchen/kitchen_queue.h"
#include "tables/grid.h"
#include "terminal/terminal.h"

#include <QFile>

namespace quil {

namespace {

// The waiter who ordered the line with this line code ("" when there is none).
QString line_waiter(Terminal& t, const QVariant& sil)
{
    const Row line = t.db.first(QStringLiteral("SELECT waiter FROM Q_master_detay WHERE sil = ?"), {sil});
    return line.empty() ? QString() : line.text(QStringLiteral("waiter"));
}

bool food_ticket_on(const StationConfig& station)
{
    const QString path = station.tumyaz.trimmed();
    return !path.isEmpty() && path != QLatin1String("0");
}

void send_new_items(Terminal& t)
{
    BusyCursor busy(t.ui);
    for (const QString& department : queue_departments(t)) {
        const QueueRows rows = new_items(t, department);
        if (rows.isEmpty())
            continue;
        TicketHead head = table_head(t);
        head.waiter = line_waiter(t, rows.first().sil);
        const bool printed = send_print_job(t, kitchen_ticket(head, ticket_items(rows)), QStringLiteral("siparis.txt"),
                                            department_printer(t, t.f.pos_ed, department), false, SendMode::Plain);
        // Rows leave the queue by their own keys once the printer took the ticket:
        // rows added meanwhile, and the rows of a failed ticket, wait for the next send.
        if (printed)
            delete_queue_rows(t, rows);
    }
}

// The return spool file is left empty after each return ticket.
void empty_return_spool()
{
    QFile spool(QStringLiteral("iade.txt"));
    if (!spool.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OutputError(QStringLiteral("iade.txt: ") + spool.errorString());
}

void send_returns(Terminal& t)
{
    BusyCursor busy(t.ui);
    for (const QString& department : queue_departments(t)) {
        const QueueRows rows = returned_items(t, department);
        if (rows.isEmpty())
            continue;
        const bool printed =
            send_print_job(t, return_ticket(table_head(t), ticket_items(rows)), QStringLiteral("iade.txt"),
                           department_printer(t, t.f.pos_ed, department), true, SendMode::Plain);
        empty_return_spool();
        if (printed)
            delete_queue_rows(t, rows);
    }
    delete_unroutable_returns(t);
}

} // namespace

void btnGonderClick(Terminal& t)
{
    if (t.f.masano.isEmpty())
        return;
    if (food_ticket_on(t.station))
        abiyer(t);
    t.db.exec(QStringLiteral("UPDATE Q_master_detay SET yaz = ? WHERE hall_name = ? AND masa = ?"),
              {1, t.f.pos_ed, t.f.masano});
    send_new_items(t);
    send_returns(t);
    masa_yenile(t);
}

} // namespace quil
