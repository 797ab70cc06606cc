#pragma once

#include "printing/printer_port.h"
#include "store/print_lock.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace quil {

class Clock;
class Terminal;

// A print job: lines of text mixing readable text and ESC/POS control codes.
using PrintJob = QStringList;

// Plain: no pause. Framed: a print pause before the job and one after its last
// line. Paced: a print pause after every line, and after the page-change line
// "0x030" first a message asking for new paper.
enum class SendMode {
    Plain,
    Framed,
    Paced
};

// A line of raw control bytes, for example control({0x1B, 0x21, 0x10}). Bytes
// from 0x80 up are characters like any text and go through the code page.
QString control(std::initializer_list<int> bytes);

// Replaces the twelve Turkish letters by ASCII ones; the length never changes.
QString turkish_to_ascii(const QString& text);

// Waits 0.2592 s on the terminal's monotonic clock.
void print_pause(Clock& clock);

// The print lock of one table (store/print_lock.h), taken for a send of that
// table: while another terminal prints it, the screen keeps painting and shows
// that it is printing.
PrintLock table_print_lock(Terminal& t, const QString& hall, const QString& table);

// The printers of a run of sends (the tickets of one kitchen send), opened all at the same time before the first
// send: printers that do not answer cost one timeout together, not one each.
// Each send takes its printer's opening from here instead of opening it itself;
// a printer is opened ahead once, for its first send. Ports no send took are
// closed with the batch.
class PrinterBatch {
public:
    struct Opening {
        std::unique_ptr<PrinterPort> port; // null when the open failed
        QString error;
    };

    // `printer_names` as the database or the station names them; empty names and
    // repeats are skipped.
    PrinterBatch(Terminal& t, const QStringList& printer_names);

    // The opening of this printer path (resolved), once; nothing when it was not
    // opened ahead or was taken already.
    std::optional<Opening> take(const QString& path);

private:
    std::map<QString, Opening> openings_;
};

// Writes the spool file in the working directory (each line in the station's code
// page followed by CR LF), then reads it back and writes its lines to the printer
// path (printer_port.h), each followed by CR LF. Returns true when every byte
// reached the printer path. A failed open, write or close is no exception: the
// send writes it to the error log at once, naming the printer and why, and the
// notice strip names the printer until it prints again. A failure is this send's
// alone: it never stops a later print on another printer (or on the same one,
// once it works again). A spool file that cannot be written or read throws.
// Waits for the printer, pauses and the page-change message keep the screen
// painting (Ui::keep_painting) while it takes no input.
// `batch`: printers opened ahead.
bool send_print_job(Terminal& t, const PrintJob& job, const QString& spool_file, const QString& printer_path,
                    SendMode mode, PrinterBatch* batch = nullptr);

} // namespace quil
