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
    // False when not every byte could be written; error() then says why.
    virtual bool write(const QByteArray& bytes) = 0;
    // False when the close failed (for a network printer: the printer did not
    // take every byte before the timeout).
    virtual bool close() = 0;
    const QString& error() const { return error_; }

protected:
    QString error_;
};

// The Linux path a printer name stands for: the alias from quil.conf [printers]
// when one matches (case-insensitive, "\" and "/" alike), else the name itself.
// Trailing blanks are dropped, as the station's file system does.
QString resolve_printer_path(const QString& name, const QMap<QString, QString>& aliases);

// Opens a resolved printer path for writing:
// - an absolute file or device path: a file is created or truncated; a device
//   (port) gets each write at once. A path another writer holds fails to open.
// - tcp://host:port (port 9100 when missing): a raw network printer.
// Returns null and sets *error for an empty or unknown path or a failed open.
std::unique_ptr<PrinterPort> open_printer_port(const QString& path, std::chrono::milliseconds timeout, QString* error);

} // namespace quil
