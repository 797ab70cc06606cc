/*
 * Reads POS.INI and cuts each StationConfig value from a fixed line and column. read_pos_ini loads
 * the file's bytes, parse_pos_ini decodes them into lines, and cut takes each field's slice.
 */
#include "core/station_config.h"

#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace quil {

namespace {

// The cut of one value: line and start column counted from 1.
QString cut(const QStringList& lines, int line, int column, int length)
{
    // A file with fewer lines gives an empty value; a short line gives whatever mid returns,
    // possibly empty.
    if (line > lines.size())
        return {};
    return lines[line - 1].mid(column - 1, length);
}

QStringList split_lines(const QByteArray& content)
{
    // POS.INI is written on the station in its ANSI code page; a UTF-8 file reads too.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(content);
    // Bytes that are not valid UTF-8 are decoded again as windows-1254.
    if (utf8.hasError())
        text = QStringDecoder("windows-1254").decode(content);
    // CRLF is replaced first, then a lone CR, so each ending gives exactly one line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    return text.split('\n');
}

} // namespace

StationConfig parse_pos_ini(const QByteArray& content)
{
    const QStringList lines = split_lines(content);
    StationConfig config;
    config.Modul = cut(lines, 2, 7, 9);
    config.Server = cut(lines, 3, 8, 20);
    config.DataBase = cut(lines, 5, 10, 25);
    config.krkt = cut(lines, 6, 9, 1);
    config.tumyaz = cut(lines, 7, 9, 25);
    config.sat = cut(lines, 8, 9, 25);
    config.gar = cut(lines, 9, 9, 20);
    config.ppos = cut(lines, 10, 9, 25);
    return config;
}

bool read_pos_ini(const QString& directory, StationConfig* config)
{
    QFile file(QDir(directory).filePath(QStringLiteral("POS.INI")));
    // A missing file returns false and leaves config untouched; a file that cannot be opened
    // throws.
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read POS.INI: ") + file.errorString());
    *config = parse_pos_ini(file.readAll());
    return true;
}

} // namespace quil
