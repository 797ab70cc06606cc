/*
 * Runs a load test of the shared database. The parent process checks the target and, with
 * --create, builds it. It then starts N copies of itself with --worker, runs the restart command
 * if one is asked for, and waits for each copy. Each worker drives one Terminal through a
 * WaiterRoad until its deadline or step count, then prints a one-line JSON report on stdout. The
 * parent sums these reports, reads the error logs, paper files and tag files each worker left
 * beside its log in a shared temporary directory, and checks the invariants. It exits 0 only if
 * every check passed.
 */
#include "core/clock.h"
#include "core/command_line.h"
#include "core/error.h"
#include "core/error_log.h"
#include "load/invariants.h"
#include "load/kitchen_paper.h"
#include "load/load_ui.h"
#include "load/waiter_road.h"
#include "orders/outage_orders.h"
#include "store/database_file.h"
#include "store/demo_data.h"
#include "store/schema.h"
#include "store/station_connection.h"
#include "terminal/terminal.h"
#include "tools/load_target.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>

using namespace quil;

// quil-load: N terminal processes without screens work one hall of a shared database
// at the same time, then the invariants of the database are checked.
//   quil-load --terminals 8 --seconds 60 --file load.db --create
//   QUIL_DB_PASSWORD=... quil-load --terminals 8 --seconds 60 --odbc "DRIVER={PostgreSQL Unicode};..."
//     --flavour postgres --create [--restart-at 10 --restart-command "bench/pg-restart.sh 10"]
//   quil-load --terminals 8 --seconds 60 --tables 1 --file load.db --create
// The password comes from QUIL_DB_PASSWORD only: the workers' command lines are
// visible to every local user.
namespace {

// Filled in main from the command line. Workers get the parent's arguments, so they parse the same
// options plus --worker, --life and --log.
struct Options {
    int terminals = 2;
    int seconds = 10;
    int count = 0; // steps per terminal; 0: run for `seconds`
    QString hall = QStringLiteral("Salon");
    ConnectionParameters parameters;
    bool create = false;
    unsigned seed = 1;
    // The restart runs in the parent after every worker has started. It blocks the parent while
    // the workers keep going.
    int restart_at = -1; // seconds into the run; -1: no restart
    QString restart_command;
    int tables = 0; // the first tables of the hall, every line counted on paper; 0: all, not counted
    bool check_only = false;
    bool outage = false; // orders taken into each terminal's book while the server is out of reach
    // Terminal 0 is killed in the middle of writing its book, and started again on it.
    bool kill_in_write = false;
    // Used with terminals to give each life its own paper tag. With 8 terminals, terminal 0 in
    // life 1 tags as 8, which no first-life terminal (0 to 7) uses.
    int life = 0; // (worker) how often this terminal was started before, on the same book
};

// A database quil-load must not write into.
struct Refused : Error {
    using Error::Error;
};

// A waiter whose touch found the server out of reach touches again after a moment.
constexpr int kRetryPauseMs = 100;
// How long a terminal that ends its run offline waits for the server to write its book.
constexpr int kDrainSeconds = 60;
// The actions of its book a terminal killed in the write has written before it dies.
constexpr int kWrittenBeforeKill = 3;

// Wall-clock milliseconds since the epoch, not a QElapsedTimer. A worker's recovered_ms and the
// parent's back_ms come from different processes, and they must be subtracted from each other.
qint64 now_ms() { return QDateTime::currentMSecsSinceEpoch(); }

// --odbc wins over --file. Any --flavour other than "sqlserver", a misspelt one included, gives
// Postgres.
ConnectionParameters spec_from(const QCommandLineParser& parser)
{
    ConnectionParameters parameters;
    if (parser.isSet(QStringLiteral("odbc"))) {
        parameters.backend = parser.value(QStringLiteral("flavour")) == QLatin1String("sqlserver") ? Backend::SqlServer
                                                                                                   : Backend::Postgres;
        const QString connection = parser.value(QStringLiteral("odbc"));
        // A password keyword in the string stops the run before any worker is started with it on
        // its command line.
        if (const QString keyword = password_keyword(connection); !keyword.isEmpty())
            throw Error(QStringLiteral("the connection string names a password (%1=): give it in the environment "
                                       "variable QUIL_DB_PASSWORD instead, since the workers' command lines show "
                                       "to every local user")
                            .arg(keyword));
        // The connection string is passed through with_environment_password, so the password
        // reaches the connection without appearing in any argument list.
        parameters.odbc_connection_string = with_environment_password(connection);
    } else {
        // Made absolute here, and main hands this absolute path to the workers. Each worker later
        // changes its current directory to its printer folder.
        parameters.sqlite_path = QFileInfo(parser.value(QStringLiteral("file"))).absoluteFilePath();
    }
    return parameters;
}

// Refuses (throws) a database of a restaurant before anything is written into it.
void check_target(const Options& options)
{
    const ConnectionParameters& parameters = options.parameters;
    // With --check nothing is written by the load, so nothing is refused.
    if (options.check_only)
        return; // the invariants are only read
    if (parameters.backend == Backend::Sqlite) {
        // A file that does not exist yet holds no restaurant to protect.
        if (!QFileInfo::exists(parameters.sqlite_path))
            return;
        // Looked at before it is opened, which switches it to WAL mode: a refused
        // file stays as it was.
        const QStringList missing = missing_tables_in_file(parameters.sqlite_path);
        // With --create, missing tables are accepted, because create_database deletes the file
        // anyway. A file that has bills but no mark is still refused below, even with --create.
        if (!missing.isEmpty() && !options.create)
            throw Refused(QStringLiteral("%1 lacks the tables %2: quil-load works on a database of its own, made "
                                         "with --create")
                              .arg(parameters.sqlite_path, missing.join(QStringLiteral(", "))));
    }
    // refusal_to_load returns empty for a database carrying quil-load's mark or holding no bill
    // rows. Otherwise it returns the reason, which is thrown as Refused.
    auto db = Database::open(parameters);
    if (const QString refusal = refusal_to_load(*db); !refusal.isEmpty())
        throw Refused(refusal);
}

void create_database(const ConnectionParameters& parameters)
{
    if (parameters.backend == Backend::Sqlite) {
        // The WAL and shared-memory companions go with the file, so nothing from the earlier file
        // is joined to the new one.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(parameters.sqlite_path + QLatin1String(suffix));
    }
    auto db = Database::open(parameters);
    // A server database cannot be deleted as a file, so its schema is dropped first and then made
    // again.
    if (parameters.backend != Backend::Sqlite)
        drop_schema(*db);
    create_schema(*db);
    fill_demo_data(*db);
    // The mark is written last. From then on check_target accepts this database on later runs.
    mark_as_load_database(*db);
}

// Where a worker's paper and tags go (beside its error log), read again after the run.
QString paper_path(const QString& log_path) { return log_path + QStringLiteral(".paper"); }
// run_load builds the same paths from each worker's log path to read them after the run.
QString records_path(const QString& log_path) { return log_path + QStringLiteral(".tags"); }

// In the one-table mode the bar printer of each terminal is unplugged for 20
// steps of every 100: its rows stay queued for a later send, on any terminal.
bool bar_unplugged(int step) { return step % 100 >= 80; }

// One terminal: its own connection, its own waiter, steps until the deadline.
int run_worker(const Options& options, int index, const QString& log_path)
{
    // Each worker opens its own connection, so the terminals compete for the database as separate
    // processes.
    auto db = Database::open(options.parameters);
    SystemClock clock;
    LoadUi ui;
    StationConfig station;
    station.sat = QStringLiteral("6");
    station.tumyaz = QStringLiteral("0");
    station.krkt = QStringLiteral("1");
    Settings settings;
    settings.printer_timeout = 1;
    // Each terminal gets its own printer folder under the directory of its log (the parent's
    // temporary directory), so no two terminals' spool files mix.
    const QString printers = QFileInfo(log_path).absolutePath() + QStringLiteral("/printers-%1").arg(index);
    QDir().mkpath(printers);
    for (const char* name : {"MUTFAK", "IZGARA", "KASA", "FIS"})
        settings.printer_aliases.insert(name, "file:" + printers + '/' + QString::fromLatin1(name).toLower() + ".prn");
    // The bar printer in a folder of its own, which unplugging it removes.
    const QString bar_folder = printers + QStringLiteral("/bar");
    QDir().mkpath(bar_folder);
    settings.printer_aliases.insert(QStringLiteral("BAR"), "file:" + bar_folder + QStringLiteral("/bar.prn"));
    settings.outage_orders = options.outage;
    Terminal t(*db, station, settings, clock, ui, ErrorLog(log_path, clock));
    // The book sits beside the log. A terminal restarted with the same --log index therefore opens
    // the book its earlier life left behind.
    if (const QString refused = enable_outage_orders(t, log_path + QStringLiteral(".book")); !refused.isEmpty())
        throw Error(refused);
    // A distinct seed for each terminal: seed 1 gives 1000 for terminal 0 and 1003 for terminal 3.
    // A restarted terminal 0 gets the same seed as its first life.
    WaiterRoad road(t, ui, options.hall, options.seed * 1000 + unsigned(index));
    // A terminal started again tags its lines apart from its earlier life.
    PaperTrail paper(index + options.terminals * options.life,
                     {printers + QStringLiteral("/mutfak.prn"), printers + QStringLiteral("/izgara.prn"),
                      bar_folder + QStringLiteral("/bar.prn")},
                     paper_path(log_path), records_path(log_path));
    if (options.tables > 0)
        road.work_tables(options.tables, paper);
    // Dies inside the transaction of an action of its book, the ones before it committed.
    int ids_stored = 0;
    // Only the first life of terminal 0 is killed, so the restarted process writes its book to the
    // end.
    if (options.kill_in_write && index == 0 && options.life == 0)
        db->set_statement_hook([&ids_stored, road_hook = db->statement_hook()](const QString& sql) {
            // The first three inserts into Q_outage_actions pass. On the fourth, SIGKILL ends the
            // process, and the parent sees that as a CrashExit.
            if (sql.startsWith(QLatin1String("INSERT INTO Q_outage_actions")) && ++ids_stored > kWrittenBeforeKill)
                ::raise(SIGKILL);
            if (road_hook)
                road_hook(sql);
        });
    // Spool files with relative paths land in this terminal's printer folder.
    QDir::setCurrent(printers); // spool files

    int steps = 0;
    int errors = 0;
    qint64 recovered_ms = -1; // start of the first step that worked after the last outage
    qint64 longest_ms = 0;    // the longest step: how long a screen would have hung
    const QDeadlineTimer deadline(std::chrono::seconds(options.seconds));
    // A positive count wins over the deadline. With count 0, the loop runs until seconds have
    // passed.
    while (options.count > 0 ? steps < options.count : !deadline.hasExpired()) {
        if (options.tables > 0) {
            // Paper is collected before the bar printer is unplugged or plugged back.
            paper.collect();
            // Removing the folder makes the bar printer's file unwritable during steps 80 to 99,
            // 180 to 199 and so on. mkpath plugs it back in.
            if (bar_unplugged(steps))
                QDir(bar_folder).removeRecursively();
            else
                QDir().mkpath(bar_folder);
        }
        // Read before the step, so that a step which finds the server back can be recognised.
        const bool was_out = t.server_out_of_reach();
        QElapsedTimer step;
        step.start();
        // handle returns false when the step failed. With Silent, no outage notice is shown.
        if (!t.handle([&] { road.step(); }, OutageNotice::Silent))
            ++errors;
        longest_ms = std::max(longest_ms, step.elapsed());
        // The step's start in wall-clock time: now minus the step's elapsed time. Each recovery
        // overwrites it, so it keeps the last one.
        if (was_out && !t.server_out_of_reach())
            recovered_ms = now_ms() - step.elapsed();
        // The pause keeps an unreachable server from being touched in a tight loop.
        if (t.server_out_of_reach())
            QThread::msleep(kRetryPauseMs);
        ++steps;
    }
    // A run that ends offline writes its book first, once the server answers.
    const QDeadlineTimer drain{std::chrono::seconds(kDrainSeconds)};
    while (t.offline() && !drain.hasExpired()) {
        t.handle([] {}, OutageNotice::Silent);
        QThread::msleep(kRetryPauseMs);
    }
    if (options.tables > 0)
        paper.collect();
    // The parent sums every key except those ending in _ms, which it reads per terminal.
    QJsonObject report{{"steps", steps},
                       {"errors", errors},
                       {"statements", qint64(db->statement_count())},
                       {"recovered_ms", recovered_ms},
                       {"longest_ms", longest_ms}};
    // The road's action counts become extra keys of the report. The parent sums them like steps.
    for (auto it = road.actions().cbegin(); it != road.actions().cend(); ++it)
        report.insert(it.key(), it.value());
    // t.book is set only when outage orders are on, so these keys appear only then.
    if (t.book) {
        report.insert("offline", t.book->taken_count());
        report.insert("replayed", t.book->written_count());
        report.insert("unwritten", t.book->size());
    }
    // The only stdout output of a worker. The parent parses its whole stdout as one JSON document,
    // so any other line printed there would leave it an empty report.
    std::puts(QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    // Failures leave by exception to main, so a finished worker always returns 0.
    return 0;
}

QList<Violation> invariants_of(Database& db, const QString& hall, const QString& log_path)
{
    SystemClock clock;
    LoadUi ui;
    // A terminal with default station and settings, made only so check_invariants can read the
    // hall.
    Terminal t(db, StationConfig{}, Settings{}, clock, ui, ErrorLog(log_path, clock));
    return check_invariants(t, hall);
}

void print_violations(const QList<Violation>& violations)
{
    std::printf("violations %lld\n", static_cast<long long>(violations.size()));
    // Only the first 20 violations are printed, but the count above is of all of them.
    for (const Violation& v : violations.mid(0, 20))
        std::printf("  %s: %s\n", qPrintable(v.invariant), qPrintable(v.detail));
}

// --check: the invariants alone (of the database --create has just made, with it).
int run_check(const Options& options)
{
    check_target(options);
    if (options.create)
        create_database(options.parameters);
    // Holds the check's log and is removed when the function returns.
    QTemporaryDir work;
    auto db = Database::open(options.parameters);
    const QList<Violation> violations = invariants_of(*db, options.hall, work.filePath("check.log"));
    print_violations(violations);
    return violations.isEmpty() ? 0 : 1;
}

int run_load(const Options& options, const QStringList& worker_arguments)
{
    // The check comes before create_database, so a refused database is never dropped or deleted.
    check_target(options);
    if (options.create)
        create_database(options.parameters);
    // Every worker's log, book, paper, tags and printer folders live here. They are all removed
    // when run_load returns, after they have been read.
    QTemporaryDir work;
    QList<QProcess*> workers;
    QElapsedTimer clock;
    clock.start();
    const auto start_worker = [&](int i, const QStringList& more) {
        auto* process = new QProcess;
        // Workers' stderr goes straight to the parent's, and stdout stays in the pipe for the JSON
        // report.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       worker_arguments + more +
                           QStringList{QStringLiteral("--worker"), QString::number(i), QStringLiteral("--log"),
                                       work.filePath(QStringLiteral("worker-%1.error.log").arg(i))});
        return process;
    };
    for (int i = 0; i < options.terminals; ++i)
        workers.append(start_worker(i, {}));
    qint64 back_ms = -1;
    // Counted from after all workers started. back_ms is taken when the restart command has ended,
    // which should be when the server is back.
    if (options.restart_at >= 0) {
        QThread::sleep(static_cast<unsigned long>(options.restart_at));
        std::printf("restarting the server at %d s\n", options.restart_at);
        // A failed command is only reported; the run goes on.
        if (QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), options.restart_command}) != 0)
            std::printf("the restart command failed\n");
        back_ms = now_ms();
    }
    QJsonObject total;
    QList<QJsonObject> reports;
    QStringList dead; // why each terminal that did not finish its run ended
    bool killed_in_write = false;
    // Workers are waited for in order. Their reports are short, so the unread stdout of later
    // workers does not hold them up.
    for (int i = 0; i < workers.size(); ++i) {
        QProcess* process = workers[i];
        process->waitForFinished(-1);
        // Only the first crash of terminal 0, and only with --kill-in-write, starts it again.
        // killed_in_write keeps a second crash from doing the same.
        if (options.kill_in_write && i == 0 && !killed_in_write && process->exitStatus() == QProcess::CrashExit) {
            killed_in_write = true;
            std::printf("terminal 0 killed while writing its book at %.1f s; started again on it\n",
                        clock.elapsed() / 1000.0);
            // Whole seconds left, at least 1. With --seconds 60 and a kill at 23.4 s, elapsed/1000
            // is 23, giving 37.
            const qint64 left = std::max<qint64>(1, options.seconds - clock.elapsed() / 1000);
            delete process;
            workers[0] = start_worker(
                0, {QStringLiteral("--life"), QStringLiteral("1"), QStringLiteral("--seconds"), QString::number(left)});
            // Stepping back makes the next turn wait for the new terminal 0.
            --i;
            continue;
        }
        // Any other crash or non-zero exit marks the terminal dead. Its stdout is still parsed and
        // may give an empty report.
        if (process->exitStatus() == QProcess::CrashExit)
            dead << QStringLiteral("terminal %1 died (killed by a signal)").arg(i);
        else if (process->exitCode() != 0)
            dead << QStringLiteral("terminal %1 died (exit status %2)").arg(i).arg(process->exitCode());
        const QJsonObject report = QJsonDocument::fromJson(process->readAllStandardOutput()).object();
        reports.append(report);
        for (auto it = report.constBegin(); it != report.constEnd(); ++it)
            if (!it.key().endsWith(QLatin1String("_ms")))
                total.insert(it.key(), total.value(it.key()).toDouble() + it.value().toDouble());
        delete process;
    }
    workers.clear();
    const double seconds = clock.elapsed() / 1000.0;
    const int errors = total.value("errors").toInt();
    QStringList error_lines;
    // All workers have ended, so every log is complete. Unopenable logs are skipped.
    for (int i = 0; i < options.terminals; ++i) {
        QFile log(work.filePath(QStringLiteral("worker-%1.error.log").arg(i)));
        if (log.open(QIODevice::ReadOnly))
            error_lines += QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // A new connection reads the final state after every worker's own connection has closed.
    auto db = Database::open(options.parameters);
    const QList<Violation> violations = invariants_of(*db, options.hall, work.filePath("check.log"));
    QStringList papers;
    QStringList records;
    for (int i = 0; i < options.terminals; ++i) {
        papers << paper_path(work.filePath(QStringLiteral("worker-%1.error.log").arg(i)));
        records << records_path(work.filePath(QStringLiteral("worker-%1.error.log").arg(i)));
    }
    // count_paper matches the papers and tags of each terminal against the database, and only in
    // --tables mode.
    const PaperCount paper = options.tables > 0 ? count_paper(*db, options.hall, papers, records) : PaperCount{};

    std::printf("terminals %d, %.1f s\n", options.terminals, seconds);
    for (auto it = total.constBegin(); it != total.constEnd(); ++it)
        std::printf("  %-12s %8d\n", qPrintable(it.key()), it.value().toInt());
    // Steps over the wall-clock time of the whole run, which includes any restart and drain.
    std::printf("actions per second %.1f\n", total.value("steps").toInt() / seconds);
    std::printf("statements per step %.1f\n",
                total.value("statements").toDouble() / std::max(1, total.value("steps").toInt()));
    std::printf("errors %d\n", errors);
    for (int i = 0; i < reports.size(); ++i) {
        // -1 when the report has no value. Both sides are epoch milliseconds, so the difference is
        // the delay after the server's return; for example 12 300 − 12 000 gives 0.30 s.
        const qint64 recovered = qint64(reports[i].value("recovered_ms").toDouble(-1));
        const QString back = back_ms < 0 ? QString()
                             : recovered < 0
                                 ? QStringLiteral(", saw no outage")
                                 : QStringLiteral(", first good action began %1 s after the server's return")
                                       .arg(double(recovered - back_ms) / 1000.0, 0, 'f', 2);
        const QString book = reports[i].contains("offline") ? QStringLiteral(", offline %1, replayed %2")
                                                                  .arg(reports[i].value("offline").toInt())
                                                                  .arg(reports[i].value("replayed").toInt())
                                                            : QString();
        std::printf("  terminal %d: errors %d, longest action %.1f s%s%s\n", i, reports[i].value("errors").toInt(),
                    reports[i].value("longest_ms").toDouble() / 1000.0, qPrintable(book), qPrintable(back));
    }
    // Counts error-log lines that contain "deadlock" in any case.
    std::printf("deadlocks %lld\n",
                static_cast<long long>(error_lines.filter(QStringLiteral("deadlock"), Qt::CaseInsensitive).size()));
    for (const QString& line : error_lines.mid(0, 10))
        std::printf("  %s\n", qPrintable(line));
    print_violations(violations);
    if (options.outage)
        std::printf("outage actions stored %d\n",
                    int(db->first(QStringLiteral("SELECT COUNT(*) AS n FROM Q_outage_actions")).number("n")));
    // A kill that was asked for but never happened fails the run, since the restart path went
    // untested.
    const bool kill_missed = options.kill_in_write && !killed_in_write;
    if (kill_missed)
        std::printf("terminal 0 was not killed: its book held no more than %d actions to write\n", kWrittenBeforeKill);
    bool paper_right = true;
    if (options.tables > 0) {
        std::printf("kitchen lines %d: printed once %d, printed twice %d, never printed %d, still queued %d, "
                    "withdrawn unsent %d\n",
                    paper.lines, paper.printed_once, paper.printed_twice, paper.never_printed, paper.still_queued,
                    paper.withdrawn);
        if (!paper.unprinted.isEmpty())
            std::printf("  never printed: %s\n", qPrintable(paper.unprinted.join(QStringLiteral(", "))));
        // Queued and withdrawn lines are accepted. A duplicated or lost kitchen line is not.
        paper_right = paper.printed_twice == 0 && paper.never_printed == 0;
    }
    std::printf("dead terminals %lld\n", static_cast<long long>(dead.size()));
    for (const QString& line : dead)
        std::printf("  %s\n", qPrintable(line));
    // Exit 1 on violations, dead terminals, wrong paper or a missed kill.
    return violations.isEmpty() && dead.isEmpty() && paper_right && !kill_missed ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs terminals without screens against one database."));
    parser.addOptions({
        {QStringLiteral("terminals"), QStringLiteral("Terminal processes."), QStringLiteral("n"), QStringLiteral("2")},
        {QStringLiteral("seconds"), QStringLiteral("Run time."), QStringLiteral("s"), QStringLiteral("10")},
        {QStringLiteral("count"), QStringLiteral("Steps per terminal instead of a run time."), QStringLiteral("n")},
        {QStringLiteral("hall"), QStringLiteral("Hall to work."), QStringLiteral("name"), QStringLiteral("Salon")},
        {QStringLiteral("file"), QStringLiteral("Embedded database file."), QStringLiteral("path"),
         QStringLiteral("load.db")},
        {QStringLiteral("odbc"), QStringLiteral("ODBC connection string of a server database."),
         QStringLiteral("connection")},
        {QStringLiteral("flavour"), QStringLiteral("postgres or sqlserver."), QStringLiteral("kind"),
         QStringLiteral("postgres")},
        {QStringLiteral("create"), QStringLiteral("Create the database with the demo restaurant first.")},
        {QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("restart-at"), QStringLiteral("Run the restart command this many seconds into the run."),
         QStringLiteral("s")},
        {QStringLiteral("restart-command"),
         QStringLiteral("Shell command that stops and starts the server; it ends when the server is back."),
         QStringLiteral("command")},
        {QStringLiteral("tables"),
         QStringLiteral("Work only the first n tables of the hall, all terminals at once, and count every kitchen "
                        "line on paper."),
         QStringLiteral("n")},
        {QStringLiteral("check"), QStringLiteral("Check the invariants alone, without terminals.")},
        {QStringLiteral("outage"),
         QStringLiteral("Terminals take orders into their own order books while the server is out of reach, "
                        "and write them when it answers again.")},
        {QStringLiteral("kill-in-write"),
         QStringLiteral("With --outage: kill terminal 0 in the middle of writing its order book when the server is "
                        "back, and start it again on the same book.")},
        {QStringLiteral("worker"), QStringLiteral("(internal) run as terminal number n."), QStringLiteral("n")},
        {QStringLiteral("life"), QStringLiteral("(internal) how often the worker was started before."),
         QStringLiteral("n")},
        {QStringLiteral("log"), QStringLiteral("(internal) error log of a worker."), QStringLiteral("path")},
    });
    const QString usage =
        QStringLiteral("quil-load [--terminals N] [--seconds S | --count N] [--hall NAME] "
                       "[--tables N] (--file DB | --odbc CONNECTION --flavour postgres|sqlserver) "
                       "[--create] [--restart-at S --restart-command CMD] [--outage [--kill-in-write]] "
                       "[--check]");
    parse_command_line(parser, app, usage);
    if (!parser.positionalArguments().isEmpty())
        return usage_error(usage, QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
    Options options;
    bool terminals_given = false;
    // The option has a default of "2", so it always has a value to parse.
    options.terminals = parser.value(QStringLiteral("terminals")).toInt(&terminals_given);
    if (!terminals_given || options.terminals < 1)
        return usage_error(usage, QStringLiteral("--terminals wants a number of 1 or more (--check checks the "
                                                 "invariants without terminals)"));
    // Stays true when --tables is absent. "--tables 0" passes and means all tables.
    bool tables_given = true;
    if (parser.isSet(QStringLiteral("tables")))
        options.tables = parser.value(QStringLiteral("tables")).toInt(&tables_given);
    if (!tables_given || options.tables < 0)
        return usage_error(usage, QStringLiteral("--tables wants a number of 1 or more"));
    options.check_only = parser.isSet(QStringLiteral("check"));
    // An unparsable or absent value reads as 0. A count of 0 means the run is timed.
    options.seconds = parser.value(QStringLiteral("seconds")).toInt();
    options.count = parser.value(QStringLiteral("count")).toInt();
    options.hall = parser.value(QStringLiteral("hall"));
    options.create = parser.isSet(QStringLiteral("create"));
    options.seed = parser.value(QStringLiteral("seed")).toUInt();
    if (parser.isSet(QStringLiteral("restart-at")))
        options.restart_at = parser.value(QStringLiteral("restart-at")).toInt();
    options.restart_command = parser.value(QStringLiteral("restart-command"));
    options.outage = parser.isSet(QStringLiteral("outage"));
    options.kill_in_write = parser.isSet(QStringLiteral("kill-in-write"));
    if (options.kill_in_write && !options.outage)
        return usage_error(usage, QStringLiteral("--kill-in-write wants --outage"));
    // 0 when absent, which is every first life.
    options.life = parser.value(QStringLiteral("life")).toInt();
    try {
        options.parameters = spec_from(parser);
        // A worker parses the same options and goes straight to its run, never to check or create.
        if (parser.isSet(QStringLiteral("worker")))
            return run_worker(options, parser.value(QStringLiteral("worker")).toInt(),
                              parser.value(QStringLiteral("log")));
        QStringList worker_arguments = app.arguments().mid(1);
        // Workers get the parent's arguments without --create.
        worker_arguments.removeAll(QStringLiteral("--create"));
        if (options.parameters.backend == Backend::Sqlite)
            worker_arguments << QStringLiteral("--file") << options.parameters.sqlite_path;
        return options.check_only ? run_check(options) : run_load(options, worker_arguments);
    } catch (const Refused& e) {
        std::fprintf(stderr, "quil-load: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quil-load: %s\n", e.what());
        return 2;
    }
}
