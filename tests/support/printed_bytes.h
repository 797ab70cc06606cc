#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Failure output that shows a text's control characters as <hex> (CR, LF, ESC of a
// ticket or a bill).
void PrintTo(const QString& text, std::ostream* os);

namespace quil::test {

// The bytes a printer's file (or a spool file) holds; "" when nothing was written there.
QByteArray file_bytes(const QString& path);

// Ticket and bill lines as the printer receives them: each in Windows-1254, then CR LF.
QByteArray bytes_of(const QStringList& lines);

} // namespace quil::test
