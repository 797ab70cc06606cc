/*
 * Runs a Python fake TDS server as a child process for database tests. A JSON script of rules
 * steers it, and it writes each request it receives as a line of a JSONL record file; both files
 * sit in dir_. The constructor writes the rules, starts the script and reads the port it announces
 * on stdout. connection_string points at that port, records and statements read back what arrived,
 * and the destructor stops the process by closing its stdin. error_rule and rows_rule build rule
 * objects, and run_program and run_program_in start a built program under a time limit.
 */
#include "fake_sql_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {

// The Debian interpreter first: a version manager's shim on PATH can take seconds to start.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStandardPaths::findExecutable("python3");
}

// No test may wait on the fixture longer than this.
constexpr int kFixtureLifeSeconds = 60;

} // namespace

FakeSqlServer::FakeSqlServer(const QJsonArray& rules, Strictness strictness)
{
    // The script file is written before the process starts, so it is there when the process reads
    // it.
    set_rules(rules);
    // Only stderr is forwarded; stdout stays readable here for the port line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral(QUIL_SOURCE_DIR "/tests/tds/fake_tds_server.py"),
                          QStringLiteral("--record"),
                          dir_.filePath("records.jsonl"),
                          QStringLiteral("--script"),
                          dir_.filePath("script.json"),
                          QStringLiteral("--time-limit"),
                          QString::number(kFixtureLifeSeconds),
                          QStringLiteral("--until-stdin-closes")};
    if (strictness == Strictness::Strict)
        arguments << QStringLiteral("--strict");
    process_.start(python(), arguments);
    // If the process does not start within 10 seconds, port_ is never assigned.
    if (!process_.waitForStarted(10000))
        return;
    // Waits until one full line is buffered, giving up after 20 seconds without new output.
    while (!process_.canReadLine() && process_.waitForReadyRead(20000)) {}
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    // The first line reads like "port 51234", which gives 51234; any other line leaves port_
    // unassigned.
    if (line.startsWith(QLatin1String("port ")))
        port_ = line.mid(5).toInt();
}

FakeSqlServer::~FakeSqlServer()
{
    process_.closeWriteChannel(); // the fixture ends when its stdin closes
    // Waits 3 seconds for the script to end by itself, then kills it.
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void FakeSqlServer::set_rules(const QJsonArray& rules)
{
    QFile script(dir_.filePath("script.json"));
    // The whole rule list is rewritten each time, as {"rules": [...]}.
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        script.write(QJsonDocument(QJsonObject{{"rules", rules}}).toJson());
}

QString FakeSqlServer::connection_string() const
{
    return QStringLiteral("DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=%1;DATABASE=quil;UID=sa;TDS_Version=7.4").arg(port_);
}

QList<QJsonObject> FakeSqlServer::records(const QString& kind) const
{
    QList<QJsonObject> found;
    QFile file(dir_.filePath("records.jsonl"));
    if (!file.open(QIODevice::ReadOnly))
        return found;
    while (!file.atEnd()) {
        // Each line is one JSON object. A line that fails to parse gives an empty object, which is
        // kept only when kind is empty.
        const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
        if (kind.isEmpty() || record.value("kind").toString() == kind)
            found.append(record);
    }
    return found;
}

QStringList FakeSqlServer::statements() const
{
    QStringList sql;
    for (const QJsonObject& record : records()) {
        const QString proc = record.value("proc").toString();
        // Batches carry their SQL directly; among the RPCs, only these three procedures count as
        // statements.
        if (record.value("kind") == QLatin1String("batch") || proc == QLatin1String("sp_prepexec") ||
            proc == QLatin1String("sp_execute") || proc == QLatin1String("sp_executesql"))
            sql.append(record.value("sql").toString());
    }
    return sql;
}

QJsonObject error_rule(const QString& pattern, int number, int state, int severity, const QString& message, int times)
{
    QJsonObject rule{
        {"match", pattern},
        {"error", QJsonObject{{"number", number}, {"state", state}, {"class", severity}, {"message", message}}}};
    // A negative times adds no limit key.
    if (times >= 0)
        rule.insert("times", times);
    return rule;
}

QJsonObject rows_rule(const QString& pattern, const QJsonArray& columns, const QList<QJsonArray>& rows)
{
    QJsonArray values;
    for (const QJsonArray& row : rows)
        values.append(row);
    // Each row is an array of values in the order of columns.
    return {{"match", pattern}, {"rows", QJsonObject{{"columns", columns}, {"values", values}}}};
}

namespace {

// Whether the program ended by itself within `limit_ms`.
bool run_to_end(QProcess& process, const QString& name, const QStringList& args, int limit_ms,
                const QProcessEnvironment& extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program gets a database password variable; entries in extra override it and any system
    // variable of the same name.
    environment.insert(QStringLiteral("QUIL_DB_PASSWORD"), QStringLiteral("secret"));
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    // The program is run from the build directory.
    process.start(QStringLiteral(QUIL_BINARY_DIR "/") + name, args);
    // On timeout the process is killed, and the run counts as not ended.
    if (!process.waitForFinished(limit_ms)) {
        process.kill();
        process.waitForFinished(3000);
        return false;
    }
    // A crash also counts as not ended.
    return process.exitStatus() == QProcess::NormalExit;
}

} // namespace

int run_program(const QString& name, const QStringList& args, int limit_ms, const QProcessEnvironment& extra)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // -1 marks a timeout or a crash; otherwise the result is the program's exit code.
    return run_to_end(process, name, args, limit_ms, extra) ? process.exitCode() : -1;
}

ProgramRun run_program_in(const QString& directory, const QString& name, const QStringList& args,
                          const QProcessEnvironment& extra, int limit_ms)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    const bool ended = run_to_end(process, name, args, limit_ms, extra);
    // Output is read after the run, so it is returned even when the run timed out.
    return {ended ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
