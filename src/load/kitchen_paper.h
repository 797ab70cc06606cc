#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace quil {

class Database;

// What the kitchen printers of a load run got, queue row by queue row. Every line
// a terminal adds carries a tag of its own as its options text, printed under the
// item ("+ K3.17"), so the paper tells which rows reached it and how often.
class PaperTrail {
public:
    // `printer_files`: the terminal's kitchen printer files, which each print
    // overwrites; the paper and the record of tags are appended to files of
    // their own, so that they outlive a terminal that dies.
    PaperTrail(int terminal, QStringList printer_files, QString paper_path, QString records_path);

    QString next_tag() { return QStringLiteral("K%1.%2").arg(terminal_).arg(++tags_); }
    // A line with this tag was stored.
    void added(const QString& tag) { record('+', tag); }
    // Its queue row was corrected away, or closed with its table, before a send
    // took it.
    void withdrawn(const QString& tag) { record('-', tag); }
    // Moves what the printers received since the last call onto the paper.
    void collect();

private:
    void record(char kind, const QString& tag);

    int terminal_;
    int tags_ = 0;
    QStringList printer_files_;
    QString paper_path_;
    QString records_path_;
};

struct PaperCount {
    int lines = 0;         // tagged lines stored
    int printed_once = 0;  // on paper once and out of the queue
    int printed_twice = 0; // on paper more than once, or on paper and still queued
    int never_printed = 0; // out of the queue without reaching paper, neither corrected nor closed away
    int still_queued = 0;  // not on paper yet: their printer was unplugged, or no send came since
    int withdrawn = 0;     // corrected away or closed with the table before a send took them
    QStringList unprinted; // the tags of the first lines never printed
};

// Counts every tagged line of the terminals' records on their paper and in the
// kitchen queue of `hall` as it is now.
PaperCount count_paper(Database& db, const QString& hall, const QStringList& paper_paths,
                       const QStringList& records_paths);

} // namespace quil
