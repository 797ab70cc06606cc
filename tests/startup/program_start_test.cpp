#include "app/startup.h"
#include "store/database.h"
#include "store/schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;

namespace {

// Runs the terminal in `folder` headless and returns its exit code and output.
struct ProcessRun {
    int exit_code = -1;
    QString errors;
    qint64 milliseconds = 0;
};

QProcessEnvironment headless_environment(const QTemporaryDir& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUIL_CONF", folder.filePath("quil.conf"));
    env.insert("XDG_RUNTIME_DIR", folder.path());
    return env;
}

ProcessRun run_terminal_in(const QTemporaryDir& folder, int timeout_ms = 20000)
{
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.setProcessEnvironment(headless_environment(folder));
    QElapsedTimer timer;
    timer.start();
    process.start(QUIL_BINARY_DIR "/quil", {});
    EXPECT_TRUE(process.waitForFinished(timeout_ms));
    ProcessRun run;
    run.milliseconds = timer.elapsed();
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void write_station(const QTemporaryDir& folder, const QByteArray& conf)
{
    write(folder.filePath("POS.INI"),
          "[POS]\r\nModul=WAITER\r\nServer=127.0.0.1\r\n\r\nDataBase=station.db\r\nKRKT   =0\r\n"
          "TUMYAZ =0\r\nSAT    =6\r\nGAR    =\r\nPPOS   =Salon\r\n");
    write(folder.filePath("quil.conf"), conf);
}

} // namespace

TEST(ProgramStart, EmptyFolderEndsWithThePosIniMessage)
{
    QTemporaryDir folder;
    const ProcessRun run = run_terminal_in(folder);
    EXPECT_NE(run.exit_code, 0);
    EXPECT_TRUE(run.errors.contains(kPosIniMissing)) << run.errors.toStdString();
    EXPECT_EQ(kPosIniMissing, "File POS.INI  BULUNAMADI");
}

TEST(ProgramStart, UnreachableOrSilentServerEndsWithTheConnectionMessageQuickly)
{
    QTcpServer silent; // accepts connections and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refused_port = closed.serverPort();
    closed.close();

    for (const quint16 port : {refused_port, silent.serverPort()}) {
        QTemporaryDir folder;
        write_station(folder, QStringLiteral("[connection]\nbackend=odbc\nport=%1\nlogin_timeout=3\n"
                                             "password=not-in-any-log\n")
                                  .arg(port)
                                  .toUtf8());
        const ProcessRun run = run_terminal_in(folder);
        EXPECT_NE(run.exit_code, 0);
        EXPECT_TRUE(run.errors.contains(kConnectionFailed)) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("not-in-any-log"));
        EXPECT_LT(run.milliseconds, 10000);
    }
}

TEST(ProgramStart, LaterStartEndsTheRunningCopyAndItselfThenTheNextRuns)
{
    QTemporaryDir folder;
    write_station(folder, "[connection]\nbackend=embedded\n");
    {
        ConnectionSpec spec;
        spec.sqlite_path = folder.filePath("station.db");
        auto db = Database::open(spec);
        create_schema(*db);
    }
    auto start = [&](QProcess& process) {
        process.setWorkingDirectory(folder.path());
        process.setProcessEnvironment(headless_environment(folder));
        process.start(QUIL_BINARY_DIR "/quil", {});
        ASSERT_TRUE(process.waitForStarted());
    };
    QProcess first;
    start(first);
    EXPECT_FALSE(first.waitForFinished(1500)); // running
    QProcess second;
    start(second);
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_TRUE(first.waitForFinished(10000)); // ended by the second start
    QProcess third;
    start(third);
    EXPECT_FALSE(third.waitForFinished(1500)); // runs normally
    third.kill();
    third.waitForFinished();
}
