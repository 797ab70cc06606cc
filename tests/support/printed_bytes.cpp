/*
 * Helpers for test failure output and for byte-level checks of printer output.
 */
#include "printed_bytes.h"

#include <QFile>
#include <QStringEncoder>

void PrintTo(const QString& text, std::ostream* os)
{
    std::string out = "\"";
    for (QChar c : text)
        out += c.unicode() < 32 ? "<" + QString::number(c.unicode(), 16).toStdString() + ">" : QString(c).toStdString();
    *os << out << '"';
}

namespace quil::test {

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields the same empty bytes as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bytes_of(const QStringList& lines)
{
    QStringEncoder cp1254("windows-1254");
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += QByteArray(cp1254.encode(line)) + "\r\n";
    return bytes;
}

} // namespace quil::test
