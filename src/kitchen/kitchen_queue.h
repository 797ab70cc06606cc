#pragma once

#include "kitchen/ticket_lines.h"
#include "store/row.h"

#include <QVariant>

namespace quil {

class Terminal;
struct Statement;

// A row of the current table's kitchen queue (Q_master_delete).
struct QueueRow {
    QVariant id;  // QT_ID
    QVariant sil; // line code of the order line
    TicketItem item;
};
using QueueRows = QList<QueueRow>;

// The ticket items of queue rows, in their order.
QList<TicketItem> ticket_items(const QueueRows& rows);

// What a kitchen send prints for one department that has printer routing in the
// hall (departments compare as the database compares texts).
struct DepartmentQueue {
    QString printer;     // its printer path
    QString waiter;      // of the order line of its first new item ("" when there is none)
    QueueRows new_items; // to send, in menu-group order
    QueueRows returns;   // in queue order
};

// The current table's kitchen queue as one send prints it, read in one statement.
struct KitchenQueue {
    QList<DepartmentQueue> departments; // in the database's order of department names
    bool unroutable_returns = false;    // returns of departments without printer routing
};
// The statement that reads it, for a batch, and the queue its answer holds.
Statement kitchen_queue_statement(Terminal& t);
KitchenQueue kitchen_queue_of(const Rows& answer);

// Whether the current table has new items waiting for a kitchen printer, in any
// of its departments (the bill is refused while there are).
bool kitchen_items_waiting(Terminal& t);
// Its read, for a batch: a row when items wait.
Statement kitchen_items_waiting_statement(Terminal& t);

// New food items of the table whose department has printer routing.
QueueRows food_items(Terminal& t);

// The printer path of a department in a hall ("" without routing). Several
// routing rows for one department: the greatest path, as for the kitchen send.
QString department_printer(Terminal& t, const QString& hall, const QString& department);

// Deletes the table's returns that no printer of the hall can take: a return
// only tells the kitchen, and one without a printer would hold the bill for ever.
void delete_unroutable_returns(Terminal& t);

// Deletes exactly these queue rows (by key), all or none.
void delete_queue_rows(Terminal& t, const QueueRows& rows);

// Hall, table, covers and waiter of the selected table row (t.selection.row), with the
// current date and time.
TicketHead table_head(Terminal& t);

} // namespace quil
