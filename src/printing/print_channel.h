#pragma once

#include <QString>
#include <QStringList>

namespace quil {

class Clock;
class Terminal;

// A print job: lines of text mixing readable text and ESC/POS control codes.
using PrintJob = QStringList;

enum class SendMode { Plain, Framed, Paced };

// A line of raw control bytes, for example control({0x1B, 0x21, 0x10}).
QString control(std::initializer_list<int> bytes);

// Replaces the twelve Turkish letters by ASCII ones; the length never changes.
QString turkish_to_ascii(const QString& text);

// Waits 0.2592 s on the terminal's monotonic clock.
void print_pause(Clock& clock);

// Writes the spool file in the working directory, then the job's lines to the
// printer path. Returns true when every byte reached the printer path; a failed
// open, write or close becomes the pending output error instead of an exception.
// With `check_pending`, a pending error is cleared and thrown (OutputError) before
// the printer path is opened.
bool send_print_job(Terminal& t, const PrintJob& job, const QString& spool_file, const QString& printer_path,
                    bool check_pending, SendMode mode);

} // namespace quil
