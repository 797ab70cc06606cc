#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <chrono>
#include <memory>

namespace quil {

// An open printer path. Writes and the close give up after the timeout when the
// printer takes no data, so a dead printer holds the terminal only that long.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // False when not every byte could be written; error() then says why and
    // accepted() how many bytes of `bytes` the printer took.
    virtual bool write(const QByteArray& bytes) = 0;
    // False when the close failed (for a network printer: the printer did not
    // take every byte before the timeout).
    virtual bool close() = 0;
    const QString& error() const { return error_; }
    qsizetype accepted() const { return accepted_; }

protected:
    QString error_;
    qsizetype accepted_ = 0;
};

// The Linux path a printer name stands for: the alias from quil.conf [printers]
// when one matches (case-insensitive, "\" and "/" alike), else the name itself.
// Trailing blanks are dropped, as the station's file system does.
QString resolve_printer_path(const QString& name, const QMap<QString, QString>& aliases);

// What a resolved printer path stands for, told from its text alone (nothing is
// opened, so a check of the configuration may ask too):
// - Device: an absolute path ("/dev/usb/lp0"). It must exist as a character
//   device or a named pipe; it is never created.
// - File: "file:" and an absolute path ("file:/var/lib/quil/kitchen.prn"); the
//   file is created or truncated (the demo, tests, a printer that is a file).
// - Network: "tcp://host:port" (port 9100 when missing), a raw network printer.
// - Unknown: anything else (empty, LPT1, \\host\printer without an alias).
enum class PrinterKind {
    Device,
    File,
    Network,
    Unknown
};
struct PrinterTarget {
    PrinterKind kind;
    QString path; // the device or file path, or the network address
};
PrinterTarget printer_target(const QString& resolved_path);

// Whether opening, writing or closing the target can keep the terminal waiting (a
// device without paper, a network printer that does not answer). A plain file
// never does, and an unknown target fails at once.
bool printer_may_wait(const PrinterTarget& target);

// Opens a printer for writing; a device (port) gets each write at once. A path
// another writer holds fails to open. Returns null and sets *error for an
// unknown target or a failed open.
std::unique_ptr<PrinterPort> open_printer_port(const PrinterTarget& target, std::chrono::milliseconds timeout,
                                               QString* error);

} // namespace quil
