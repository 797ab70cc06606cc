/*
 * Prints the food ticket for the current table's food items to the station's tumyaz printer path,
 * under a busy cursor; with no food items nothing prints.
 */
#include "kitchen/food_ticket.h"

#include "kitchen/kitchen_queue.h"
#include "terminal/terminal.h"

namespace quil {

void print_food_ticket(Terminal& t)
{
    BusyCursor busy(t.ui);
    const QueueRows rows = food_items(t);
    if (rows.isEmpty())
        return;
    const PrintJob job = food_ticket(table_head(t), value_text(rows.first().id), ticket_items(rows));
    send_print_job(t, job, QStringLiteral("abiyer.txt"), t.station.tumyaz, SendMode::Plain);
}

} // namespace quil
