#include "tools/database_check.h"

#include "tools/write_test.h"

#include "core/error.h"
#include "core/error_log.h"
#include "core/settings.h"
#include "core/station_config.h"
#include "printing/printer_check.h"
#include "store/schema_check.h"
#include "store/station_connection.h"
#include "store/station_database.h"

#include <cstdio>

namespace quil {

namespace {

void print_line(std::FILE* stream, const QString& line)
{
    std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
}

int report(const QStringList& problems)
{
    for (const QString& problem : problems)
        print_line(stdout, problem);
    print_line(stdout, QStringLiteral("%1 problem(s)").arg(problems.size()));
    return problems.isEmpty() ? kCheckPassed : kCheckFoundProblems;
}

// A check that cannot run (a table it reads is missing) is one problem more; a
// server that is lost or silent ends the whole check.
QStringList guarded(const QString& what, const std::function<QStringList()>& check)
{
    try {
        return check();
    } catch (const ConnectionLost&) {
        throw;
    } catch (const Error& e) {
        return {what + QStringLiteral(": cannot be checked: ") + e.message()};
    }
}

// The rows POS.INI names: the hall the sign-in offers first and the station's waiter.
QStringList check_station_rows(Database& db, const StationConfig& station)
{
    QStringList problems;
    const QString hall = station.ppos.trimmed();
    if (!hall.isEmpty() &&
        db.first(QStringLiteral("SELECT COUNT(*) AS n FROM Q_Admin WHERE hall_name = ?"), {hall}).number("n") == 0)
        problems << QStringLiteral("POS.INI PPOS: no hall '%1' in Q_Admin").arg(hall);
    const QString waiter = station.gar.trimmed();
    if (!waiter.isEmpty() &&
        db.first(QStringLiteral("SELECT COUNT(*) AS n FROM Q_Userkontrol WHERE username = ?"), {waiter}).number("n") ==
            0)
        problems << QStringLiteral("POS.INI GAR: no user '%1' in Q_Userkontrol").arg(waiter);
    return problems;
}

} // namespace

int check_database(const QString& working_directory, WriteTest write_test)
{
    // Where the terminal of this user writes what goes wrong later, whatever the
    // check finds.
    print_line(stdout, QStringLiteral("error log: %1").arg(ErrorLog::place_text()));
    // quil.conf and POS.INI are read and judged as the terminal's start does.
    const SettingsProblems settings_problems = check_settings(settings_path());
    QStringList problems = settings_problems.errors + settings_problems.warnings;
    StationConfig station;
    if (!read_pos_ini(working_directory, &station))
        problems << QStringLiteral("no POS.INI in %1").arg(working_directory);
    if (problems.size() > settings_problems.warnings.size())
        return report(problems); // the terminal would not start
    const Settings settings = load_settings(settings_path());
    const ConnectionParameters parameters = station_connection(settings, station, working_directory);
    std::unique_ptr<Database> db;
    try {
        // Missing tables are reported below, with the rest.
        require_database_file(parameters);
        db = Database::open(parameters);
    } catch (const Error& e) {
        print_line(stderr, QStringLiteral("quil-db: cannot connect: %1").arg(e.message()));
        return kCheckCannotConnect;
    }
    try {
        problems << check_schema(*db) << check_indexes(*db) << check_text_comparison(*db) << check_counters(*db)
                 << check_triggers(*db)
                 << guarded(QStringLiteral("POS.INI"), [&] { return check_station_rows(*db, station); })
                 << guarded(QStringLiteral("printers"), [&] { return check_printers(*db, settings, station); });
        const int status = report(problems);
        if (write_test == WriteTest::Skip)
            return status;
        const WriteTestReport written = run_write_test(*db, parameters, station);
        for (const QString& line : written.lines)
            print_line(stdout, line);
        return written.passed ? status : kCheckFoundProblems;
    } catch (const ConnectionLost& e) {
        // What was found so far is not the whole answer: no count is printed.
        print_line(stderr,
                   QStringLiteral("quil-db: the database stopped answering during the check: %1").arg(e.message()));
        return kCheckCannotConnect;
    }
}

} // namespace quil
