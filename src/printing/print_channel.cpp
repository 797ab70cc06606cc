#include "printing/print_channel.h"

namespace quil {

QString control(std::initializer_list<int> bytes)
{
    QString line;
    for (int b : bytes)
        line += QChar(b);
    return line;
}

// Placeholders until the printer channel lands.
QString turkish_to_ascii(const QString& text) { return text; }
void print_pause(Clock&) {}
bool send_print_job(Terminal&, const PrintJob&, const QString&, const QString&, bool, SendMode) { return false; }

} // namespace quil
