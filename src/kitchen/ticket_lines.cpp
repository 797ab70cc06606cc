/*
 * Turns ticket heads and items into the printer lines of four kitchen tickets: the department
 * send, returns, the food-only ticket and the course-firing ticket. Each builder streams control
 * sequences and text lines into a PrintJob. item_line and options_lines format the body, and the
 * return and food tickets add the shared column header and rule. Hall and waiter texts go through
 * turkish_to_ascii, while table, covers, date and time are printed as stored.
 */
#include "kitchen/ticket_lines.h"

#include "core/numbers.h"

namespace quil {

namespace {

constexpr int kNameWidth = 35;
constexpr int kOptionsPiece = 33;
const QString kDotFiller(25, QLatin1Char('.'));
const QString kSpaceFiller(15, QLatin1Char(' '));

// Column header and rule of the return and food tickets.
QString list_header()
{
    // kSpaceFiller holds only 15 spaces, so left(27) yields all 15, and 24 characters come before
    // the ADET field.
    return QStringLiteral("URUN ADI") + kSpaceFiller.left(27) + QLatin1Char(' ') +
           num::field(QStringLiteral("ADET"), 16);
}
const QString kListRule = QStringLiteral("---------------------------       ----");

QStringList empty_lines(int count) { return QStringList(count, QString()); }

// ESC ! / ESC / ESC i: the end of every ticket (the CR completes ESC !).
QStringList ticket_end() { return {control({0x1B, 0x21}), control({0x1B}), control({0x1B, 0x69})}; }

} // namespace

QString item_line(const TicketItem& item)
{
    // A 12-character name gets 23 dots and ends at column 35. A 5-character name would need 30
    // dots, but kDotFiller gives at most 25, so it ends at column 30. The dot count uses the
    // length before transliteration.
    const QString name = item.name.left(kNameWidth);
    return turkish_to_ascii(name) + kDotFiller.left(kNameWidth - int(name.size())) + QLatin1Char(' ') +
           num::field(item.quantity, 4);
}

QStringList options_lines(const QString& options)
{
    QStringList lines;
    // A 70-character text gives pieces at 0, 33 and 66, of 33, 33 and 4 characters. An empty text
    // never enters the loop.
    for (qsizetype at = 0; at < options.size(); at += kOptionsPiece)
        lines << QStringLiteral("+ ") + turkish_to_ascii(options.mid(at, kOptionsPiece));
    return lines;
}

PrintJob kitchen_ticket(const TicketHead& head, const QList<TicketItem>& items)
{
    PrintJob job;
    job << control({0x1B, 0x21, 0x10})
        << QStringLiteral("P.O.S.:") + turkish_to_ascii(head.hall) + QStringLiteral(" Masa:") + head.table +
               QStringLiteral("--") + head.pax
        << QStringLiteral("Garson: ") + turkish_to_ascii(head.waiter) << control({0x1B, 0x21, 0x0E})
        << QStringLiteral("Tarih:") + head.date + QStringLiteral("     ") + head.time << QString();
    // Each item's options lines come right after it, so a wrapped option stays under its own item.
    for (const TicketItem& item : items)
        job << item_line(item) << options_lines(item.options);
    job << empty_lines(3) << ticket_end() << control({0x1B, 0x43, 0x03, 0x02, 0x03}) << empty_lines(3);
    return job;
}

PrintJob return_ticket(const TicketHead& head, const QList<TicketItem>& items)
{
    PrintJob job;
    job << control({0x1B, 0x21, 0x14}) << QStringLiteral("            I A D E   ") << QString()
        << control({0x1B, 0x21, 0x0C}) << QStringLiteral("P.O.S.:") + turkish_to_ascii(head.hall)
        << QStringLiteral("Garson: ") + turkish_to_ascii(head.waiter) + QStringLiteral(" Masa:") + head.table
        << QStringLiteral("Tarih Saat:") + head.date + QStringLiteral(" / ") + head.time << list_header() << kListRule;
    for (const TicketItem& item : items)
        job << item_line(item);
    job << empty_lines(4) << control({0x1B, 0x65}) << ticket_end() << empty_lines(2);
    return job;
}

PrintJob food_ticket(const TicketHead& head, const QString& queue_number, const QList<TicketItem>& items)
{
    PrintJob job;
    job << control({0x1B, 0x21, 0x12}) << QStringLiteral("         *** S I P A R I S ***") << QString()
        << control({0x1B, 0x21, 0x10})
        << QStringLiteral("Garson: ") + turkish_to_ascii(head.waiter) + QStringLiteral(" Masa:") + head.table +
               QStringLiteral("--") + head.pax
        << control({0x1B, 0x21, 0x0E}) << QStringLiteral("Sira  :") + queue_number
        << QStringLiteral("P.O.S.:") + turkish_to_ascii(head.hall)
        << QStringLiteral("Tarih Saat:") + head.date + QStringLiteral(" / ") + head.time << list_header() << kListRule;
    for (const TicketItem& item : items)
        job << item_line(item) << options_lines(item.options);
    job << empty_lines(3) << ticket_end() << control({0x1B, 0x43, 0x03, 0x02, 0x03}) << empty_lines(2)
        << control({0x1B, 0x70, 0x30, 0x64}) << control({0x1B, 0x70, 0x31, 0x64});
    return job;
}

PrintJob fire_ticket(const QString& hall, const QString& table, const TicketItem& item)
{
    PrintJob job;
    // The item name is printed without transliteration, unlike the item_line of the other
    // builders, and the quantity follows "Adet:.." without padding.
    job << control({0x1B, 0x21, 0x10}) << QStringLiteral("----MARS----")
        << QStringLiteral("POS :") + turkish_to_ascii(hall) + QStringLiteral("  Masa: ") + table
        << control({0x1B, 0x21, 0x0E}) << item.name + QStringLiteral("    Adet:..") + item.quantity << empty_lines(2)
        << control({0x1B, 0x65}) << ticket_end() << QString(13, QLatin1Char('-')) << empty_lines(3);
    return job;
}

} // namespace quil
