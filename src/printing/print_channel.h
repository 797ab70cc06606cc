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

// Whether a send first settles the failure an earlier send left pending.
enum class PendingError {
    Check, // a pending failure is cleared and thrown (OutputError) before the printer is opened
    Leave, // the send goes on; its own failure goes to the error log at once (kitchen tickets)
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

// The printers of a run of sends that do not check the pending error (the
// tickets of one kitchen send), opened all at the same time before the first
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
// reached the printer path; a failed open, write or close becomes the pending
// output error (t.pending_output_error) instead of an exception; `pending` says
// whether an earlier one is checked first. A spool file that cannot be written or
// read throws. A send that leaves the pending error writes its own failure to the
// error log at once, naming the printer and why. Waits for the printer, pauses and the page-change
// message keep the screen painting (Ui::keep_painting) while it takes no input.
// `batch`: printers opened ahead (only for sends that leave the pending error).
bool send_print_job(Terminal& t, const PrintJob& job, const QString& spool_file, const QString& printer_path,
                    PendingError pending, SendMode mode, PrinterBatch* batch = nullptr);

} // namespace quil
