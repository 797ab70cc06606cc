#include "app/startup.h"
#include "foreign_database.h"
#include "printed_bytes.h"
#include "settings_edges.h"
#include "store/database.h"
#include "store/schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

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
        ConnectionParameters parameters;
        parameters.sqlite_path = folder.filePath("station.db");
        auto db = Database::open(parameters);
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

namespace {

// The terminal copied into `folder`, so that its error log (beside the
// executable) is the test's own.
QString own_copy_of_terminal(const QTemporaryDir& folder)
{
    const QString copy = folder.filePath("quil");
    QFile::copy(QUIL_BINARY_DIR "/quil", copy);
    return copy;
}

QString read_text(const QString& path) { return QString::fromUtf8(quil::test::file_bytes(path)); }

void create_station_database(const QString& path)
{
    ConnectionParameters parameters;
    parameters.sqlite_path = path;
    auto db = Database::open(parameters);
    create_schema(*db);
    db->exec("INSERT INTO Q_Admin (hall_name, takeaway) VALUES ('Salon', 0)");
    for (int n = 1; n <= 12; ++n)
        db->exec("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES ('Salon', ?, ?)", {QString::number(n), n});
}

} // namespace

// A wrong configuration ends the start with a message that says what is wrong and
// exit status 1; nothing is created in its place.
TEST(ProgramStart, WrongConfigurationEndsWithAClearMessage)
{
    struct Case {
        const char* name;
        QByteArray conf;
        QByteArray database; // content of station.db; "-" for no file
        QStringList said;
    };
    const Case cases[] = {
        {"unknown backend",
         "[connection]\nbackend=sqlite\n",
         "-",
         {"[connection] backend=sqlite", "accepted values: embedded, odbc"}},
        {"unknown flavour",
         "[connection]\nbackend=odbc\nflavour=mysql\n",
         "-",
         {"[connection] flavour=mysql", "accepted values: sqlserver, postgres"}},
        {"time limit that is no number",
         "[connection]\nbackend=embedded\nquery_timeout=abc\n",
         "-",
         {"[connection] query_timeout=abc", "whole numbers from 0 to 3600"}},
        {"negative login time limit",
         "[connection]\nbackend=embedded\nlogin_timeout=-5\n",
         "-",
         {"[connection] login_timeout=-5", "whole numbers from 0 to 600"}},
        {"printer time limit that is no number",
         "[connection]\nbackend=embedded\n[printing]\ntimeout=zz\n",
         "-",
         {"[printing] timeout=zz", "whole numbers from 1 to 600"}},
        // The embedded file's faults name the file on a line of their own.
        {"missing database file", "[connection]\nbackend=embedded\n", "-", {kConnectionFailed, "station.db"}},
        {"file that is no database",
         "[connection]\nbackend=embedded\n",
         "Adisyon listesi\n",
         {kConnectionFailed, "station.db is no database file"}},
        {"empty file", "[connection]\nbackend=embedded\n", "", {kConnectionFailed, "station.db"}},
        {"database without the tables",
         "[connection]\nbackend=embedded\n",
         "notes",
         {kConnectionFailed, "station.db lacks the tables"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        write_station(folder, c.conf);
        const QString database = folder.filePath("station.db");
        if (c.database == "notes")
            test::create_foreign_database(database);
        else if (c.database != "-")
            write(database, c.database);
        const QByteArray before = quil::test::file_bytes(database);
        const ProcessRun run = run_terminal_in(folder);
        EXPECT_EQ(run.exit_code, 1);
        for (const QString& text : c.said)
            EXPECT_TRUE(run.errors.contains(text)) << run.errors.toStdString();
        EXPECT_EQ(QFile::exists(database), c.database != "-") << "no database is created";
        EXPECT_EQ(quil::test::file_bytes(database), before) << "the file is left as it was";
    }
}

// A number key one past either end of its range ends the start with the message that
// names it, before the database is opened; at its edges the start goes on (here to the
// station's database, which is missing).
TEST(ProgramStart, ANumberSettingOnePastItsRangeEndsTheStartItsEdgesDoNot)
{
    for (const test::SettingsEdge& edge : test::settings_edges()) {
        SCOPED_TRACE(edge.shown().toStdString());
        QTemporaryDir folder;
        write_station(folder, "[connection]\nbackend=embedded\n" + edge.conf());
        const ProcessRun run = run_terminal_in(folder);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.errors.contains(edge.refusal()), !edge.accepted) << run.errors.toStdString();
        EXPECT_EQ(run.errors.contains(kConnectionFailed), edge.accepted) << run.errors.toStdString();
    }
}

// Without a runtime folder the lock lives in a private folder of the home folder,
// never in a folder others can write to (the world or the group), where anyone
// could plant a lock. When no such folder can be had, the start ends saying why.
TEST(ProgramStart, SingleInstanceLockOnlyInAPrivateFolder)
{
    QTemporaryDir folder;
    write_station(folder, "[connection]\nbackend=embedded\n");
    create_station_database(folder.filePath("station.db"));
    const QString lock_name = QString("quil-%1.lock").arg(getuid());
    QProcess process;
    QProcessEnvironment env = headless_environment(folder);
    env.remove("XDG_STATE_HOME"); // the state folder of the home folder
    process.setWorkingDirectory(folder.path());
    const struct {
        const char* writable_by;
        QFileDevice::Permissions permissions;
    } shared_folders[] = {{"everyone", QFileDevice::Permissions(0x7777)},
                          {"the group", QFileDevice::Permissions(0x7770)}};
    for (const auto& c : shared_folders) {
        SCOPED_TRACE(std::string("runtime folder writable by ") + c.writable_by);
        QTemporaryDir home;
        QTemporaryDir shared;
        QFile::setPermissions(shared.path(), c.permissions);
        QLockFile planted(shared.filePath(lock_name)); // held by a live process that is no terminal
        ASSERT_TRUE(planted.tryLock(0));

        env.insert("XDG_RUNTIME_DIR", shared.path());
        env.insert("HOME", home.path());
        process.setProcessEnvironment(env);
        process.start(QUIL_BINARY_DIR "/quil", {});
        ASSERT_TRUE(process.waitForStarted());
        EXPECT_FALSE(process.waitForFinished(2000)) << "the lock planted in a shared folder is not ours";
        EXPECT_TRUE(QFile::exists(home.filePath(".local/state/quil/" + lock_name)));
        EXPECT_EQ(QFile::permissions(home.filePath(".local/state/quil")) & QFileDevice::Permissions(0x0077),
                  QFileDevice::Permissions());
        process.kill();
        process.waitForFinished();
    }

    // A home that is a file: no private folder, the start says so.
    write(folder.filePath("not-a-folder"), "x");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("HOME", folder.filePath("not-a-folder"));
    process.setProcessEnvironment(env);
    process.start(QUIL_BINARY_DIR "/quil", {});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains("single-instance lock"));
}

// Configuration the terminal can run with, but that an IT person has to hear of:
// one line each in the error log. A grid wider than any screen costs no memory.
// The log is the user's state folder, never beside the program; under the kiosk
// unit (QUIL_ERROR_LOG=journal) the lines go to standard error, the journal.
TEST(ProgramStart, UnknownKeyAndOversizedGridRunWithALineInTheLog)
{
    QTemporaryDir folder;
    write(folder.filePath("POS.INI"), "[POS]\r\nModul=WAITER\r\nServer=\r\n\r\nDataBase=station.db\r\nKRKT   =0\r\n"
                                      "TUMYAZ =0\r\nSAT    =99999999\r\nGAR    =Ahmet\r\nPPOS   =Salon\r\n");
    write(folder.filePath("quil.conf"),
          "[connection]\nbackend=embedded\nquery_timeout=10\nbakend=odbc\n[screen]\nzoom=2\n");
    create_station_database(folder.filePath("station.db"));
    const QString terminal = own_copy_of_terminal(folder);
    const QString state_log = folder.filePath("state/quil/quil.error.log");

    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "journal" : "state folder");
        QFile::remove(state_log);
        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment env = headless_environment(folder);
        env.insert("XDG_STATE_HOME", folder.filePath("state"));
        if (journal)
            env.insert("QUIL_ERROR_LOG", "journal");
        process.setProcessEnvironment(env);
        // Room for a terminal, not for a grid of 99999999 columns.
        process.setChildProcessModifier([] {
            const rlimit limit{2048UL << 20, 2048UL << 20};
            setrlimit(RLIMIT_AS, &limit);
        });
        process.start(terminal, {});
        ASSERT_TRUE(process.waitForStarted());
        EXPECT_FALSE(process.waitForFinished(4000)) << "runs, main screen open";
        process.kill();
        process.waitForFinished();

        const QString log = journal ? QString::fromLocal8Bit(process.readAllStandardError()) : read_text(state_log);
        const QStringList lines = log.split('\n').filter(QRegularExpression(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d : )"));
        ASSERT_EQ(lines.size(), 3) << log.toStdString();
        EXPECT_TRUE(lines.filter("POS.INI SAT=99999999").size() == 1);
        EXPECT_TRUE(lines.filter("unknown key [connection] bakend").size() == 1);
        EXPECT_TRUE(lines.filter("unknown key [screen] zoom").size() == 1);
        EXPECT_EQ(QFile::exists(state_log), !journal);
        if (!journal) {
            EXPECT_EQ(QFile::permissions(state_log) & QFileDevice::Permissions(0x0077), QFileDevice::Permissions());
        }
        EXPECT_FALSE(QFile::exists(folder.filePath("quil.error.log"))) << "nothing beside the program";
    }
}
