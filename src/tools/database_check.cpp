#include "tools/database_check.h"

#include "core/error.h"
#include "core/error_log.h"
#include "core/settings.h"
#include "core/station_config.h"
#include "printing/printer_check.h"
#include "store/schema_check.h"
#include "store/station_connection.h"

#include <QFileInfo>
#include <cstdio>

namespace quil {

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "quil-db: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// A check that cannot run (a table it reads is missing) is one problem more.
QStringList guarded(const QString& what, const std::function<QStringList()>& check)
{
    try {
        return check();
    } catch (const Error& e) {
        return {what + QStringLiteral(": cannot be checked: ") + e.message()};
    }
}

} // namespace

int check_database(const QString& working_directory)
{
    const Settings settings = load_settings(settings_path());
    StationConfig station;
    if (!read_pos_ini(working_directory, &station))
        return fail(QStringLiteral("no POS.INI in %1").arg(working_directory));
    const ConnectionParameters parameters = station_connection(settings, station, working_directory);
    // Opening a missing embedded file would create it.
    if (parameters.backend == Backend::Sqlite && !QFileInfo::exists(parameters.sqlite_path))
        return fail(QStringLiteral("no database file %1").arg(parameters.sqlite_path));
    std::unique_ptr<Database> db;
    try {
        db = Database::open(parameters);
    } catch (const Error& e) {
        return fail(e.message());
    }
    // Where the terminal of this user writes what goes wrong later.
    std::printf("error log: %s\n", ErrorLog::place_text().toLocal8Bit().constData());
    QStringList problems = check_schema(*db);
    problems << check_indexes(*db) << check_text_comparison(*db) << check_counters(*db)
             << guarded(QStringLiteral("printers"), [&] { return check_printers(*db, settings, station); });
    for (const QString& problem : problems)
        std::printf("%s\n", problem.toLocal8Bit().constData());
    std::printf("%lld problem(s)\n", static_cast<long long>(problems.size()));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace quil
