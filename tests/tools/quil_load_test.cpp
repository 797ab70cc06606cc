#include "foreign_database.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status;
    QString errors;
    QString output;
};

Outcome run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(QUIL_BINARY_DIR "/" + program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()),
            QString::fromLocal8Bit(process.readAllStandardOutput())};
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

// quil-load writes made-up bills: never into a restaurant's database (one holding
// bills it did not create), neither by running on it nor by creating it anew.
TEST(QuilLoad, RefusesADatabaseWithBillsItDidNotCreate)
{
    QTemporaryDir dir;
    const QString restaurant = dir.filePath("restaurant.db");
    ASSERT_EQ(run("quil-db", {"create", "--demo", restaurant}).status, 0); // open tables, printed bills
    const QByteArray before = digest(restaurant);
    for (const QStringList& extra : {QStringList{}, QStringList{"--create"}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        const Outcome refused =
            run("quil-load", QStringList{"--terminals", "1", "--count", "2", "--file", restaurant} + extra);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.errors.contains("holds bills")) << refused.errors.toStdString();
        EXPECT_EQ(digest(restaurant), before) << "the database is left as it was";
    }

    // Its own database, made by --create, it works again and again.
    const QString own = dir.filePath("load.db");
    for (const QStringList& extra : {QStringList{"--create"}, QStringList{}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        const Outcome worked = run("quil-load", QStringList{"--terminals", "1", "--count", "5", "--file", own} + extra);
        EXPECT_EQ(worked.status, 0) << worked.errors.toStdString();
    }
}

// The password never shows in the workers' command lines: a connection string that
// names one, under any keyword the drivers take and in any case, is refused before
// anything connects, pointing to the variable that holds it.
TEST(QuilLoad, RefusesAPasswordInTheConnectionString)
{
    for (const char* keyword : {"PWD", "pwd", "PASSWORD", "Password", "password", "PassWd"}) {
        SCOPED_TRACE(keyword);
        const Outcome refused = run(
            "quil-load", {"--terminals", "1", "--count", "1", "--flavour", "postgres", "--odbc",
                          QString("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;UID=quil; %1 =secret;").arg(keyword)});
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.errors.contains(QString("(%1=)").arg(keyword)) &&
                    refused.errors.contains("QUIL_DB_PASSWORD"))
            << refused.errors.toStdString();
    }
}

// A file of another program is refused as it is: not switched to WAL mode first.
TEST(QuilLoad, RefusesAFileWithoutTheTablesUntouched)
{
    QTemporaryDir dir;
    const QString foreign = dir.filePath("notes.db");
    quil::test::create_foreign_database(foreign);
    const QByteArray before = digest(foreign);
    const Outcome refused = run("quil-load", {"--terminals", "1", "--count", "1", "--file", foreign});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.errors.contains("lacks the tables")) << refused.errors.toStdString();
    EXPECT_EQ(digest(foreign), before);
    EXPECT_FALSE(QFile::exists(foreign + "-wal"));
}

// No terminals is no load run: the invariants alone are --check.
TEST(QuilLoad, NoTerminalsIsRefusedAndCheckChecksAlone)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("load.db");
    const Outcome refused = run("quil-load", {"--terminals", "0", "--file", own});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.errors.contains("--check")) << refused.errors.toStdString();
    const Outcome checked = run("quil-load", {"--check", "--create", "--file", own});
    EXPECT_EQ(checked.status, 0) << checked.errors.toStdString();
    EXPECT_TRUE(checked.output.contains("violations 0")) << checked.output.toStdString();
    EXPECT_FALSE(checked.output.contains("per second")) << checked.output.toStdString();
}

// All terminals on one table: every kitchen line reaches the paper once (or waits
// in the queue for its unplugged printer), and the run says so.
TEST(QuilLoad, OneTableModeCountsEveryKitchenLineOnPaper)
{
    QTemporaryDir dir;
    const Outcome worked = run("quil-load", {"--terminals", "3", "--count", "40", "--tables", "1", "--file",
                                             dir.filePath("load.db"), "--create"});
    EXPECT_EQ(worked.status, 0) << worked.output.toStdString() << worked.errors.toStdString();
    const QRegularExpressionMatch count =
        QRegularExpression("kitchen lines (\\d+): printed once (\\d+), printed twice 0, never printed 0")
            .match(worked.output);
    ASSERT_TRUE(count.hasMatch()) << worked.output.toStdString();
    EXPECT_GT(count.captured(2).toInt(), 0) << worked.output.toStdString();
    EXPECT_TRUE(worked.output.contains("dead terminals 0")) << worked.output.toStdString();
}

// A terminal that dies in the middle of the run is named, and the run fails.
TEST(QuilLoad, ADeadTerminalFailsTheRun)
{
    QTemporaryDir dir;
    QProcess load;
    load.start(QUIL_BINARY_DIR "/quil-load",
               {"--terminals", "2", "--seconds", "5", "--file", dir.filePath("load.db"), "--create"});
    ASSERT_TRUE(load.waitForStarted());
    const QString children = QString("/proc/%1/task/%1/children").arg(load.processId());
    QByteArray workers;
    for (const QDeadlineTimer deadline(30000); workers.split(' ').size() < 2 && !deadline.hasExpired();) {
        load.waitForFinished(50);
        QFile list(children);
        workers = list.open(QIODevice::ReadOnly) ? list.readAll().trimmed() : QByteArray();
    }
    ASSERT_EQ(workers.split(' ').size(), 2) << "the workers were not seen";
    ASSERT_EQ(::kill(pid_t(workers.split(' ').first().toInt()), SIGKILL), 0);
    ASSERT_TRUE(load.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(load.readAllStandardOutput());
    EXPECT_EQ(load.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("dead terminals 1") && output.contains("died (killed by a signal)"))
        << output.toStdString();
}
