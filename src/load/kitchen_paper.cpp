/*
 * Collects what a load run's kitchen printers received and checks it against the tags the
 * terminals recorded. PaperTrail hands out tags for each terminal and appends '+' or '-' records
 * of them. collect moves the contents of the printer files onto an appended paper file.
 * count_paper then reads all records and papers, together with the hall's current queue, and puts
 * each added tag into exactly one PaperCount bucket.
 */
#include "load/kitchen_paper.h"

#include "core/error.h"
#include "store/database.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace quil {

namespace {

void append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size())
        throw OutputError(path + QStringLiteral(": ") + file.errorString());
}

QByteArray read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

PaperTrail::PaperTrail(int terminal, QStringList printer_files, QString paper_path, QString records_path)
    : terminal_(terminal), printer_files_(std::move(printer_files)), paper_path_(std::move(paper_path)),
      records_path_(std::move(records_path))
{
}

// The file is emptied, not removed: a send opens the printers of all its
// departments at once and prints to one after another, so a printer may be open
// for a ticket still to come.
void PaperTrail::collect()
{
    for (const QString& printer : printer_files_) {
        QFile file(printer);
        if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            continue;
        const QByteArray printed = file.readAll();
        if (printed.isEmpty())
            continue;
        // The bytes are appended before the printer file is emptied. If append throws, they stay
        // in the printer file for the next collect.
        append(paper_path_, printed);
        file.resize(0);
    }
}

void PaperTrail::record(char kind, const QString& tag) { append(records_path_, kind + tag.toLatin1() + '\n'); }

PaperCount count_paper(Database& db, const QString& hall, const QStringList& paper_paths,
                       const QStringList& records_paths)
{
    QSet<QString> added;
    QSet<QString> withdrawn;
    // The first byte picks the set and is dropped. Empty pieces, such as the one after the final
    // newline, are skipped. A tag recorded twice counts once.
    for (const QString& path : records_paths)
        for (const QByteArray& line : read_all(path).split('\n'))
            if (!line.isEmpty())
                (line.startsWith('+') ? added : withdrawn).insert(QString::fromLatin1(line.mid(1)));

    QHash<QString, int> on_paper;
    // Matches the "+ " lines that options_lines prints for a short tag. Each match is one whole
    // line, with an optional CR before the line end.
    static const QRegularExpression kTagLine(QStringLiteral("^\\+ (K\\d+\\.\\d+)\\r?$"),
                                             QRegularExpression::MultilineOption);
    for (const QString& path : paper_paths) {
        const QString paper = QString::fromLatin1(read_all(path));
        for (auto it = kTagLine.globalMatch(paper); it.hasNext();)
            ++on_paper[it.next().captured(1)];
    }

    QSet<QString> queued;
    for (const Row& row : db.select(QStringLiteral("SELECT ozellik FROM Q_master_delete WHERE hall_name = ?"), {hall}))
        queued.insert(row.text(QStringLiteral("ozellik")).trimmed());

    PaperCount count;
    count.lines = int(added.size());
    // never_printed counts every tag that falls through to the last case, but only the first ten
    // in the set's iteration order are listed.
    for (const QString& tag : added) {
        const int printed = on_paper.value(tag);
        // The checks run in this order. A tag printed once and still queued counts as printed
        // twice. A withdrawn tag counts as withdrawn only if it never reached paper and is not
        // queued.
        if (printed > 1 || (printed == 1 && queued.contains(tag)))
            ++count.printed_twice;
        else if (printed == 1)
            ++count.printed_once;
        else if (queued.contains(tag))
            ++count.still_queued;
        else if (withdrawn.contains(tag))
            ++count.withdrawn;
        else if (++count.never_printed <= 10)
            count.unprinted << tag;
    }
    return count;
}

} // namespace quil
