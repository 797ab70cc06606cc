/*
 * Runs the terminal's start: single-instance lock, splash, POS.INI and quil.conf checks, database
 * opening, then the session. Every failure goes through fail, which writes to standard error and
 * the error log, shows a touch-sized box on a real display, and returns exit code 1. Warnings are
 * only logged; only errors in quil.conf, a missing POS.INI or a failed connection stop the start.
 */
#include "app/startup.h"

#include "app/session.h"
#include "app/single_instance.h"
#include "app/splash.h"
#include "core/clock.h"
#include "core/command_line.h"
#include "core/error.h"
#include "core/error_log.h"
#include "core/settings.h"
#include "core/station_config.h"
#include "orders/outage_orders.h"
#include "store/station_connection.h"
#include "store/station_database.h"
#include "tables/grid.h"
#include "terminal/terminal.h"
#include "widgets/qt_ui.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

namespace quil {

namespace {

constexpr int kExitStartFailed = 1;

// No one can answer a message box on the offscreen or minimal platforms.
bool has_display()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The detail goes only to the log, in parentheses after the message: "M (D)".
int fail(const QString& message, const ErrorLog& log, const QString& detail = {})
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // Flushed so the message is out before the modal box blocks.
    std::fflush(stderr);
    log.append(detail.isEmpty() ? message : message + QStringLiteral(" (") + detail + ')');
    if (has_display()) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok);
        size_for_touch(box);
        box.exec();
    }
    return kExitStartFailed;
}

} // namespace

int run_terminal(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quil"));
    QApplication::setApplicationVersion(program_version());
    SystemClock clock;
    const ErrorLog log(ErrorLog::default_path(), clock);

    SingleInstance instance;
    switch (instance.acquire()) {
    case SingleInstance::Outcome::Acquired:
        break;
    case SingleInstance::Outcome::EndedRunningCopy:
        return 0; // an earlier copy was ended; this one ends too, the next start runs
    case SingleInstance::Outcome::Unavailable:
        return fail(instance.problem(), log);
    }

    Splash splash;
    if (has_display())
        splash.show();
    QThread::msleep(1);
    QThread::msleep(10);
    // The bar is set to 100 and events are processed so the splash can paint before the blocking
    // reads below.
    splash.UpdateProgress(100);
    app.processEvents();

    const QString working_directory = QDir::currentPath();
    StationConfig station;
    if (!read_pos_ini(working_directory, &station))
        return fail(kPosIniMissing, log);
    // A grid-columns warning is only logged; the start continues.
    if (const QString warning = grid_columns_warning(station.sat); !warning.isEmpty())
        log.append(warning);
    // Checked before loading, so the settings are read only from a file with no errors.
    const SettingsProblems problems = check_settings(settings_path());
    for (const QString& warning : problems.warnings)
        log.append(warning);
    if (!problems.errors.isEmpty())
        return fail(problems.errors.join('\n'), log);
    const Settings settings = load_settings(settings_path());

    const ConnectionParameters parameters = station_connection(settings, station, working_directory);
    std::unique_ptr<Database> db;
    try {
        db = open_station_database(parameters);
    } catch (const std::exception& e) {
        const QString why = QString::fromLocal8Bit(e.what());
        // What is wrong with the embedded file names the file: the installer
        // sees which one, beside the message the waiter knows.
        if (parameters.backend == Backend::Sqlite)
            return fail(kConnectionFailed + '\n' + why, log);
        // For server backends the cause goes to the log only, while the screen shows the fixed
        // message.
        return fail(kConnectionFailed, log, why);
    }

    QtUi ui;
    Terminal terminal(*db, station, settings, clock, ui, log);
    // Runs inside the terminal's error guard with a silent notice, so a failure there does not end
    // the start.
    terminal.handle([&] { enable_outage_orders(terminal, OrderBook::default_path()); }, OutageNotice::Silent);
    // The terminal and UI live in this frame, so they stay valid until the session returns its
    // exit code.
    return run_session(app, terminal, ui);
}

} // namespace quil
