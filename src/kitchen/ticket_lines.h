#pragma once

#include "printing/print_channel.h"

#include <QList>
#include <QString>

namespace quil {

// One item as the kitchen tickets print it, texts as stored.
struct TicketItem {
    QString name;     // ReceteAdi / MADI
    QString quantity; // adet, general number form
    QString options;  // ozellik
};

// What the head of a ticket shows, texts as stored (transliterated when built).
struct TicketHead {
    QString hall;
    QString table;
    QString pax;
    QString waiter;
    QString date;
    QString time;
};

// The first 35 characters of the name, transliterated, dots up to column 35 (at
// most 25), then the quantity right-aligned in four after one space.
QString item_line(const TicketItem& item);

// "+ " lines of 33 characters of the options text each; none for an empty text.
QStringList options_lines(const QString& options);

// The ticket of one kitchen department: its new items with their options.
PrintJob kitchen_ticket(const TicketHead& head, const QList<TicketItem>& items);

// The return ticket of one department (items without options).
PrintJob return_ticket(const TicketHead& head, const QList<TicketItem>& items);

// The food-only ticket; `queue_number` is the key of its first queue row.
PrintJob food_ticket(const TicketHead& head, const QString& queue_number, const QList<TicketItem>& items);

// The ticket that fires one reserved item (name and table as stored, hall
// transliterated).
PrintJob fire_ticket(const QString& hall, const QString& table, const TicketItem& item);

} // namespace quil
