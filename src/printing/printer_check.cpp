#include "printing/printer_check.h"

#include "core/settings.h"
#include "core/station_config.h"
#include "printing/printer_port.h"
#include "store/database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

namespace quil {

namespace {

// A printer path and where the shared database or the station names it.
struct NamedPrinter {
    QString path;
    QString named_by;
};

QList<NamedPrinter> named_printers(Database& db, const StationConfig& station)
{
    QList<NamedPrinter> printers;
    const auto add = [&](const QString& path, const QString& named_by) {
        if (!path.trimmed().isEmpty())
            printers.append({path, named_by});
    };
    for (const Row& hall : db.select(QStringLiteral("SELECT hall_name, which_port, which_portad FROM Q_Admin")))
        for (const char* column : {"which_port", "which_portad"})
            add(hall.text(column),
                QStringLiteral("Q_Admin.%1 of hall %2").arg(QLatin1String(column), hall.text("hall_name")));
    for (const Row& route : db.select(QStringLiteral("SELECT hall_name, DEPARTMENT, PRNT_PATH FROM Q_Admin_Details")))
        add(route.text("PRNT_PATH"), QStringLiteral("Q_Admin_Details.PRNT_PATH of hall %1, department %2")
                                         .arg(route.text("hall_name"), route.text("DEPARTMENT")));
    if (station.tumyaz != QLatin1String("0"))
        add(station.tumyaz, QStringLiteral("POS.INI tumyaz"));
    return printers;
}

// Why a resolved path reaches no printer; empty when it does. Nothing is printed:
// a network printer is only connected to, and a device or file only looked at.
QString reach_problem(const QString& path, const Settings& settings)
{
    const PrinterTarget target = printer_target(path);
    switch (target.kind) {
    case PrinterKind::Network: {
        QString error;
        QElapsedTimer waited;
        waited.start();
        const std::chrono::seconds timeout(settings.printer_timeout);
        const auto port = open_printer_port(target, timeout, &error);
        if (port) {
            port->close();
            return {};
        }
        // A quick failure has its own reason (refused, no such host); only a
        // printer that stays silent runs into the time limit.
        if (waited.elapsed() < std::chrono::milliseconds(timeout).count())
            return QStringLiteral("%1: %2").arg(path, error);
        return QStringLiteral("%1 takes no connection within %2 s").arg(path).arg(settings.printer_timeout);
    }
    case PrinterKind::Device: {
        const QFileInfo device(target.path);
        if (!device.exists())
            return target.path + QStringLiteral(": no such device");
        return device.isWritable() ? QString() : target.path + QStringLiteral(" is not writable");
    }
    case PrinterKind::File: {
        const QFileInfo file(target.path);
        if (file.exists())
            return file.isWritable() ? QString() : target.path + QStringLiteral(" is not writable");
        return QFileInfo(file.absolutePath()).isDir() ? QString() : target.path + QStringLiteral(": no such folder");
    }
    case PrinterKind::Unknown:
        break;
    }
    return QStringLiteral("unknown printer: neither a path nor a name in quil.conf [printers]");
}

} // namespace

QStringList check_printers(Database& db, const Settings& settings, const StationConfig& station)
{
    // Each printer once, with every place that names it.
    QStringList paths;
    QHash<QString, QString> shown_name;   // resolved path -> the name as first written
    QHash<QString, QStringList> named_by; // resolved path -> where it is named
    for (const NamedPrinter& printer : named_printers(db, station)) {
        const QString path = resolve_printer_path(printer.path, settings.printer_aliases);
        if (!named_by.contains(path)) {
            paths << path;
            shown_name.insert(path, printer.path.trimmed());
        }
        named_by[path] << printer.named_by;
    }
    QStringList problems;
    for (const QString& path : paths)
        if (const QString problem = reach_problem(path, settings); !problem.isEmpty())
            problems << QStringLiteral("printer '%1' (%2): %3")
                            .arg(shown_name.value(path), named_by.value(path).join(QStringLiteral("; ")), problem);
    return problems;
}

} // namespace quil
