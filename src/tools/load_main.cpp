#include "core/clock.h"
#include "core/error_log.h"
#include "load/invariants.h"
#include "load/load_ui.h"
#include "load/waiter_road.h"
#include "store/demo_data.h"
#include "store/schema.h"
#include "terminal/terminal.h"
#include "tools/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace quil;

// quil-load: N terminal processes without screens work one hall of a shared database
// at the same time, then the invariants of the database are checked.
//   quil-load --terminals 8 --seconds 60 --file load.db --create
//   quil-load --terminals 8 --seconds 60 --odbc "DRIVER={PostgreSQL Unicode};..." --flavour postgres --create
namespace {

struct Options {
    int terminals = 2;
    int seconds = 10;
    int count = 0; // steps per terminal; 0: run for `seconds`
    QString hall = QStringLiteral("Salon");
    ConnectionSpec spec;
    bool create = false;
    unsigned seed = 1;
};

ConnectionSpec spec_from(const QCommandLineParser& parser)
{
    ConnectionSpec spec;
    if (parser.isSet(QStringLiteral("odbc"))) {
        spec.backend = parser.value(QStringLiteral("flavour")) == QLatin1String("sqlserver") ? Backend::SqlServer
                                                                                             : Backend::Postgres;
        spec.odbc_connection_string = parser.value(QStringLiteral("odbc"));
    } else {
        spec.sqlite_path = QFileInfo(parser.value(QStringLiteral("file"))).absoluteFilePath();
    }
    return spec;
}

void create_database(const ConnectionSpec& spec)
{
    if (spec.backend == Backend::Sqlite) {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(spec.sqlite_path + QLatin1String(suffix));
    }
    auto db = Database::open(spec);
    if (spec.backend != Backend::Sqlite)
        drop_schema(*db);
    create_schema(*db);
    fill_demo_data(*db);
}

// One terminal: its own connection, its own waiter, steps until the deadline.
int run_worker(const Options& options, int index, const QString& log_path)
{
    auto db = Database::open(options.spec);
    SystemClock clock;
    LoadUi ui;
    StationConfig station;
    station.sat = QStringLiteral("6");
    station.tumyaz = QStringLiteral("0");
    station.krkt = QStringLiteral("1");
    Settings settings;
    settings.printer_timeout = 1;
    const QString printers = QFileInfo(log_path).absolutePath() + QStringLiteral("/printers-%1").arg(index);
    QDir().mkpath(printers);
    for (const char* name : {"MUTFAK", "IZGARA", "BAR", "KASA", "FIS"})
        settings.printer_aliases.insert(name, printers + '/' + QString::fromLatin1(name).toLower() + ".prn");
    Terminal t(*db, station, settings, clock, ui, ErrorLog(log_path, clock));
    WaiterRoad road(t, ui, options.hall, options.seed * 1000 + unsigned(index));
    QDir::setCurrent(printers); // spool files

    int steps = 0;
    int errors = 0;
    const QDeadlineTimer deadline(std::chrono::seconds(options.seconds));
    while (options.count > 0 ? steps < options.count : !deadline.hasExpired()) {
        if (!t.handle([&] { road.step(); }))
            ++errors;
        ++steps;
    }
    QJsonObject report{{"steps", steps}, {"errors", errors}};
    for (auto it = road.actions().cbegin(); it != road.actions().cend(); ++it)
        report.insert(it.key(), it.value());
    std::puts(QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    return 0;
}

int run_load(const Options& options, const QStringList& worker_arguments)
{
    if (options.create)
        create_database(options.spec);
    QTemporaryDir work;
    QList<QProcess*> workers;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < options.terminals; ++i) {
        auto* process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       worker_arguments + QStringList{QStringLiteral("--worker"), QString::number(i),
                                                      QStringLiteral("--log"),
                                                      work.filePath(QStringLiteral("worker-%1.error.log").arg(i))});
        workers.append(process);
    }
    QJsonObject total;
    int errors = 0;
    for (QProcess* process : workers) {
        process->waitForFinished(-1);
        const QJsonObject report = QJsonDocument::fromJson(process->readAllStandardOutput()).object();
        for (auto it = report.constBegin(); it != report.constEnd(); ++it)
            total.insert(it.key(), total.value(it.key()).toInt() + it.value().toInt());
        delete process;
    }
    const double seconds = clock.elapsed() / 1000.0;
    errors = total.value("errors").toInt();
    QStringList error_lines;
    for (int i = 0; i < options.terminals; ++i) {
        QFile log(work.filePath(QStringLiteral("worker-%1.error.log").arg(i)));
        if (log.open(QIODevice::ReadOnly))
            error_lines += QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    auto db = Database::open(options.spec);
    SystemClock system_clock;
    LoadUi ui;
    Terminal t(*db, StationConfig{}, Settings{}, system_clock, ui, ErrorLog(work.filePath("check.log"), system_clock));
    const QList<Violation> violations = check_invariants(t, options.hall);

    std::printf("terminals %d, %.1f s\n", options.terminals, seconds);
    for (auto it = total.constBegin(); it != total.constEnd(); ++it)
        std::printf("  %-12s %8d\n", qPrintable(it.key()), it.value().toInt());
    std::printf("actions per second %.1f\n", (total.value("steps").toInt()) / seconds);
    std::printf("errors %d\n", errors);
    for (const QString& line : error_lines.mid(0, 10))
        std::printf("  %s\n", qPrintable(line));
    std::printf("violations %lld\n", static_cast<long long>(violations.size()));
    for (const Violation& v : violations.mid(0, 20))
        std::printf("  %s: %s\n", qPrintable(v.invariant), qPrintable(v.detail));
    return violations.isEmpty() ? 0 : 1;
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
        {QStringLiteral("worker"), QStringLiteral("(internal) run as terminal number n."), QStringLiteral("n")},
        {QStringLiteral("log"), QStringLiteral("(internal) error log of a worker."), QStringLiteral("path")},
    });
    const QString usage = QStringLiteral("quil-load [--terminals N] [--seconds S | --count N] [--hall NAME] "
                                         "(--file DB | --odbc CONNECTION --flavour postgres|sqlserver) [--create]");
    parse_command_line(parser, app, usage);
    if (!parser.positionalArguments().isEmpty())
        return usage_error(usage, QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
    Options options;
    options.terminals = parser.value(QStringLiteral("terminals")).toInt();
    options.seconds = parser.value(QStringLiteral("seconds")).toInt();
    options.count = parser.value(QStringLiteral("count")).toInt();
    options.hall = parser.value(QStringLiteral("hall"));
    options.spec = spec_from(parser);
    options.create = parser.isSet(QStringLiteral("create"));
    options.seed = parser.value(QStringLiteral("seed")).toUInt();
    if (options.terminals < 1)
        return usage_error(usage, QStringLiteral("--terminals wants a number of 1 or more"));
    try {
        if (parser.isSet(QStringLiteral("worker")))
            return run_worker(options, parser.value(QStringLiteral("worker")).toInt(),
                              parser.value(QStringLiteral("log")));
        QStringList worker_arguments = app.arguments().mid(1);
        worker_arguments.removeAll(QStringLiteral("--create"));
        if (options.spec.backend == Backend::Sqlite)
            worker_arguments << QStringLiteral("--file") << options.spec.sqlite_path;
        return run_load(options, worker_arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quil-load: %s\n", e.what());
        return 2;
    }
}
