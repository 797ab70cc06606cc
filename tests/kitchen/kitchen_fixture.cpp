/*
 * Encodes each line in windows-1254 and ends it with CR LF, the exact bytes a printer file holds.
 */
#include "kitchen_fixture.h"

#include <QStringEncoder>

namespace quil::test {

QByteArray bytes_of(const QStringList& lines)
{
    QStringEncoder cp1254("windows-1254");
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += QByteArray(cp1254.encode(line)) + "\r\n";
    return bytes;
}

} // namespace quil::test
