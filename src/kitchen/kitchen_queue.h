#pragma once

#include "kitchen/ticket_lines.h"

#include <QVariant>

namespace quil {

class Terminal;

// A row of the current table's kitchen queue (Q_master_delete).
struct QueueRow {
    QVariant id;  // QT_ID
    QVariant sil; // line code of the order line
    TicketItem item;
};
using QueueRows = QList<QueueRow>;

// The ticket items of queue rows, in their order.
QList<TicketItem> ticket_items(const QueueRows& rows);

// The departments of the table's queue rows, new items and returns alike.
QStringList queue_departments(Terminal& t);

// Rows of one department that have printer routing in the hall: new items to
// send in menu-group order, or returns.
QueueRows new_items(Terminal& t, const QString& department);
QueueRows returned_items(Terminal& t, const QString& department);

// Whether the current table has new items waiting for a kitchen printer, in any
// of its departments (the bill is refused while there are).
bool kitchen_items_waiting(Terminal& t);

// New food items of the table whose department has printer routing.
QueueRows food_items(Terminal& t);

// The printer path of a department in the current hall ("" without routing).
QString department_printer(Terminal& t, const QString& hall, const QString& department);

// Deletes the table's returns that no printer of the hall can take: a return
// only tells the kitchen, and one without a printer would hold the bill for ever.
void delete_unroutable_returns(Terminal& t);

// Deletes exactly these queue rows (by key), all or none.
void delete_queue_rows(Terminal& t, const QueueRows& rows);

// Hall, table, covers and waiter of the selected table row (masahar), with the
// current date and time.
TicketHead table_head(Terminal& t);

} // namespace quil
