/*
 * Drives `quil-db check` against a freshly built demo station in a temporary folder and checks
 * what it prints and its exit status. The `DatabaseCheck` fixture creates the demo database with
 * `quil-db create --demo`, writes POS.INI, and writes quil.conf with the demo printers mapped to
 * files. It also opens its own `Database` handle on the same file, so a test can break the schema
 * or data before a check and read it back after. `check()` runs the tool with `QUIL_CONF` and
 * `XDG_STATE_HOME` pointing into the folder and returns the exit status and the non-empty output
 * lines, keeping standard error in `errors_`. Output is an "error log:" line, one line per
 * problem, then "N problem(s)". Status is 0 with no problem, 1 with problems, and 3 when no
 * connection is made.
 */
#include "settings_edges.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;

namespace {

// A station beside the demo restaurant: POS.INI and quil.conf in its folder, the
// printer names of the demo mapped to files (file:) of the folder.
class DatabaseCheck : public ::testing::Test {
protected:
    void SetUp() override { make_station(); }

    // Anew: the demo database, POS.INI, quil.conf.
    void make_station()
    {
        // The fixture's handle is closed before the files go, and the WAL and SHM files are
        // removed with the database. `quil-db create` refuses an existing file, so without this
        // removal a second call would fail its `ASSERT_EQ`.
        db_.reset();
        for (const char* file : {"demo.db", "demo.db-wal", "demo.db-shm"})
            QFile::remove(dir_.filePath(file));
        QProcess create;
        create.start(QUIL_BINARY_DIR "/quil-db", {"create", "--demo", dir_.filePath("demo.db")});
        ASSERT_TRUE(create.waitForFinished(30000));
        ASSERT_EQ(create.exitCode(), 0);
        QDir(dir_.path()).mkdir("printers");
        // POS.INI points the station at demo.db beside it, with PPOS naming the hall Salon that
        // the check looks up in `Q_Admin`.
        write("POS.INI", "[POS]\r\nModul=WAITER\r\nServer=\r\n\r\nDataBase=demo.db\r\nKRKT   =1\r\n"
                         "TUMYAZ =0\r\nSAT    =6\r\nGAR    =\r\nPPOS   =Salon\r\n");
        printers_ = "[printers]\n";
        // Each demo printer name becomes a `file:` target under printers/, e.g.
        // "BAR=file:<folder>/printers/BAR".
        for (const char* name : {"MUTFAK", "IZGARA", "BAR", "KASA", "FIS"})
            printers_ +=
                QByteArray(name) + "=file:" + dir_.filePath(QStringLiteral("printers/") + name).toUtf8() + '\n';
        // `printers_` is kept so tests that rewrite quil.conf can append the same mapping.
        write("quil.conf", "[connection]\nbackend=embedded\n" + printers_);
        ConnectionParameters parameters;
        parameters.sqlite_path = dir_.filePath("demo.db");
        // Opened only after `quil-db create` has exited, so this handle sees the finished schema
        // and demo rows.
        db_ = Database::open(parameters);
    }

    void write(const QString& name, const QByteArray& content)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // quil-db check in the station's folder: exit status and the lines it printed.
    std::pair<int, QStringList> check(const QString& conf = {}, const QStringList& options = {})
    {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An empty `conf` means quil.conf; any other name is taken in the folder as it is, even if
        // no such file exists.
        env.insert("QUIL_CONF", dir_.filePath(conf.isEmpty() ? QStringLiteral("quil.conf") : conf));
        // Puts the error log at state/quil/quil.error.log, the path the first output line names.
        env.insert("XDG_STATE_HOME", dir_.filePath("state"));
        process.setProcessEnvironment(env);
        process.start(QUIL_BINARY_DIR "/quil-db", QStringList{"check"} + options);
        EXPECT_TRUE(process.waitForFinished(30000));
        errors_ = QString::fromUtf8(process.readAllStandardError());
        // `SkipEmptyParts` drops the empty piece after the final newline, so the line count is
        // exactly the printed lines.
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)};
    }

    QTemporaryDir dir_;
    QByteArray printers_; // quil.conf's [printers]: the demo's printers as files of the folder
    QString errors_;      // what the last check wrote to standard error
    // The fixture's connection to demo.db; `make_station()` resets it before the file is rebuilt.
    std::unique_ptr<Database> db_;
};

// A port that refuses connections: one that was free a moment ago.
int closed_port()
{
    // Listening on localhost with no port given takes a free one; the server closes as it goes out
    // of scope on return, leaving that port with no listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

TEST_F(DatabaseCheck, TheDemoRestaurantHasEverythingAndTheCheckLeavesNoRow)
{
    const auto [status, lines] = check();
    EXPECT_EQ(status, 0);
    // Exactly two lines: the log path and a zero count.
    EXPECT_EQ(lines, (QStringList{"error log: " + dir_.filePath("state/quil/quil.error.log"), "0 problem(s)"}));
    // `Q_disc_mdy` is still empty afterwards, so the check's text-comparison probe left no row.
    EXPECT_EQ(db_->first("SELECT COUNT(*) AS n FROM Q_disc_mdy").number("n"), 0) << "the text probe is rolled back";
}

TEST_F(DatabaseCheck, EachFaultIsReportedByName)
{
    // `statements` break a fresh demo database. `line` is the expected start of the first problem
    // line, and `second_line`, when set, is the whole second problem line.
    struct Fault {
        const char* what;
        QStringList statements;
        QString line;
        QString second_line = {};
    };
    const QString refusing = QStringLiteral("tcp://127.0.0.1:%1").arg(closed_port());
    const QList<Fault> faults = {
        {"a dropped column",
         {"ALTER TABLE Q_master_detay DROP COLUMN ozellik"},
         "Q_master_detay.ozellik: column missing"},
        {"a too short column",
         {"DROP TABLE Q_Userkontrol",
          "CREATE TABLE Q_Userkontrol (username VARCHAR(20), pwd VARCHAR(50), bolum VARCHAR(50))"},
         "Q_Userkontrol.username: varchar(20) is shorter than the 50 characters the terminal stores"},
        {"a float stored as whole numbers",
         {"DROP TABLE Q_CONSTANT", "CREATE TABLE Q_CONSTANT (CONSTANT INTEGER)"},
         "Q_CONSTANT.CONSTANT: type integer does not hold its values"},
        {"a missing table", {"DROP TABLE A_Pool"}, "A_Pool: table missing"},
        {"a missing view", {"DROP VIEW Q_table_time"}, "Q_table_time: view missing"},
        {"a missing index",
         {"DROP INDEX ix_master_delete_table"},
         "Q_master_delete (hall_name, masa): index missing (quil-db create makes it: CREATE INDEX "
         "ix_master_delete_table ON Q_master_delete (hall_name, masa))"},
        // RTRIM: trailing blanks ignored, case not.
        {"a case-sensitive comparison",
         {"DROP TABLE Q_disc_mdy",
          "CREATE TABLE Q_disc_mdy (auto_no INTEGER PRIMARY KEY, waiter VARCHAR(40), "
          "hall_name VARCHAR(50) COLLATE RTRIM, masa VARCHAR(80) COLLATE RTRIM)",
          "CREATE INDEX ix_disc_table ON Q_disc_mdy (hall_name, masa)"},
         "text comparison: 'PROBE 7C3F' does not find 'Probe 7c3f' (case counts)",
         "text comparison: 'İZMİR IŞIK ŞİŞ 7C3F' does not find 'izmir ışık şiş 7c3f' (case rules not Turkish)"},
        // NOCASE folds ASCII alone, and counts trailing blanks.
        {"a comparison that counts trailing blanks and knows no Turkish letters",
         {"DROP TABLE Q_disc_mdy",
          "CREATE TABLE Q_disc_mdy (auto_no INTEGER PRIMARY KEY, waiter VARCHAR(40), "
          "hall_name VARCHAR(50) COLLATE NOCASE, masa VARCHAR(80) COLLATE NOCASE)",
          "CREATE INDEX ix_disc_table ON Q_disc_mdy (hall_name, masa)"},
         "text comparison: '7' does not find '7    ' (trailing blanks count)",
         "text comparison: 'İZMİR IŞIK ŞİŞ 7C3F' does not find 'izmir ışık şiş 7c3f' (case rules not Turkish)"},
        {"no counter row", {"DELETE FROM Q_SETUP"}, "Q_SETUP.SILME_NO: no row holds the line-code counter"},
        {"an unknown printer",
         {"UPDATE Q_Admin SET which_port = 'KASA9' WHERE hall_name = 'Salon'"},
         "printer 'KASA9' (Q_Admin.which_port of hall Salon): unknown printer: neither a path nor a name in "
         "quil.conf [printers]"},
        {"a missing device",
         {"UPDATE Q_Admin_Details SET PRNT_PATH = '/dev/quil-no-such-printer' WHERE hall_name = 'Bahçe' AND "
          "DEPARTMENT = 'BAR'"},
         "printer '/dev/quil-no-such-printer' (Q_Admin_Details.PRNT_PATH of hall Bahçe, department BAR): "
         "/dev/quil-no-such-printer: no such device"},
        {"a network printer that refuses",
         {QStringLiteral("UPDATE Q_Admin SET which_portad = '%1' WHERE hall_name = 'Paket'").arg(refusing)},
         QStringLiteral("printer '%1' (Q_Admin.which_portad of hall Paket): %1: Connection refused").arg(refusing)},
        // One printer named by two halls is one problem, naming both.
        {"an unknown printer of two halls",
         {"UPDATE Q_Admin SET which_port = 'KASA9' WHERE hall_name IN ('Salon', 'Paket')"},
         "printer 'KASA9' (Q_Admin.which_port of hall "},
        {"a station hall that does not exist",
         {"UPDATE Q_Admin SET hall_name = 'Salon 2' WHERE hall_name = 'Salon'",
          "UPDATE Q_Admin_Details SET hall_name = 'Salon 2' WHERE hall_name = 'Salon'"},
         "POS.INI PPOS: no hall 'Salon' in Q_Admin"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Every fault starts from a new station, so the faults never add up.
        make_station();
        {
            // The statements run while this object lives; the braces end its lifetime before the
            // check starts.
            const Database::BackendSpecific worded_for_the_embedded_file(*db_);
            for (const QString& statement : fault.statements)
                db_->exec(statement);
        }
        const auto [status, lines] = check();
        EXPECT_EQ(status, 1);
        const qsizetype problems = fault.second_line.isEmpty() ? 1 : 2;
        // Lines are the log line, the problems and the count, e.g. a fault with two problems gives
        // four lines.
        ASSERT_EQ(lines.size(), 2 + problems) << lines.join('\n').toStdString();
        // Only a prefix is compared, so the two-hall printer fault need give just the start of its
        // line.
        EXPECT_TRUE(lines[1].startsWith(fault.line)) << lines[1].toStdString();
        if (problems == 2) {
            EXPECT_EQ(lines[2], fault.second_line);
        }
        EXPECT_EQ(lines.last(), QStringLiteral("%1 problem(s)").arg(problems));
    }
}

TEST_F(DatabaseCheck, WhatStopsTheTerminalsStartIsAProblem)
{
    // Each fault is one problem; those in quil.conf or POS.INI end the check before it
    // connects, as they end the terminal's start.
    const struct {
        const char* what;
        const char* file;
        QByteArray content;
        QString conf;
        QString line;
    } faults[] = {
        {"an unknown backend",
         "quil.conf",
         "[connection]\nbackend=odcb\n",
         {},
         ": [connection] backend=odcb is not valid; accepted values: embedded, odbc"},
        {"an unknown section",
         "quil.conf",
         "[conection]\nbackend=embedded\n",
         {},
         ": unknown key [conection] backend ignored"},
        {"a QUIL_CONF that is not there", "quil.conf", "[connection]\n", "missing.conf", "QUIL_CONF names "},
        {"a station waiter that does not exist",
         "POS.INI",
         "[POS]\r\nModul=WAITER\r\nServer=\r\n\r\nDataBase=demo.db\r\nKRKT   =1\r\nTUMYAZ =0\r\nSAT    =6\r\n"
         "GAR    =Nobody\r\nPPOS   =Salon\r\n",
         {},
         "POS.INI GAR: no user 'Nobody' in Q_Userkontrol"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        make_station();
        write(fault.file, fault.file == QLatin1String("quil.conf") ? fault.content + printers_ : fault.content);
        const auto [status, lines] = check(fault.conf);
        EXPECT_EQ(status, 1);
        ASSERT_FALSE(lines.isEmpty());
        // The log line still comes first even when configuration ends the check early.
        EXPECT_TRUE(lines.first().startsWith("error log: ")) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.last(), "1 problem(s)") << lines.join('\n').toStdString();
        // Exactly one line contains the fault's text, and the count says one problem.
        EXPECT_EQ(lines.filter(fault.line).size(), 1) << lines.join('\n').toStdString();
    }
}

// A number key is judged as the start judges it: one past either end of its range is
// the one problem, and nothing is connected; its edges pass, and the port at either
// edge is the one the connection goes to (nothing listens there).
TEST_F(DatabaseCheck, ANumberSettingOnePastItsRangeIsTheProblemItsEdgesAreTaken)
{
    // Each edge supplies its quil.conf text, whether it is accepted, a label, and the refusal
    // message expected when it is not.
    for (const test::SettingsEdge& edge : test::settings_edges()) {
        SCOPED_TRACE(edge.shown().toStdString());
        write("quil.conf", "[connection]\nbackend=embedded\n" + printers_ + edge.conf());
        const auto [status, lines] = check();
        if (edge.accepted) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(lines.last(), "0 problem(s)") << lines.join('\n').toStdString();
        } else {
            EXPECT_EQ(status, 1);
            // `mid(1)` skips the log line; the refusal is prefixed with the path of quil.conf.
            EXPECT_EQ(lines.mid(1), (QStringList{dir_.filePath("quil.conf") + ": " + edge.refusal(), "1 problem(s)"}));
        }
    }
    // Ports 1 and 65535, the edges of the range, pass the settings check and reach the connection
    // attempt. That attempt fails with status 3, and standard error names the port.
    for (const int port : {1, 65535}) {
        write("quil.conf", QStringLiteral("[connection]\nbackend=odbc\nflavour=postgres\ndriver=PostgreSQL Unicode\n"
                                          "server=127.0.0.1\nport=%1\n")
                               .arg(port)
                               .toUtf8());
        const auto [status, lines] = check();
        EXPECT_EQ(status, 3);
        EXPECT_TRUE(errors_.contains(QStringLiteral("port %1 failed").arg(port))) << errors_.toStdString();
    }
}

TEST_F(DatabaseCheck, AStationWithoutItsDatabaseFileCannotConnectAndNoFileAppears)
{
    // POS.INI names other.db, which is not in the folder.
    write("POS.INI", "[POS]\r\nModul=WAITER\r\nServer=\r\n\r\nDataBase=other.db\r\n");
    const auto [status, lines] = check();
    EXPECT_EQ(status, 3);
    // Only the log line and no count: the check stops at the failed connection.
    EXPECT_EQ(lines, QStringList{"error log: " + dir_.filePath("state/quil/quil.error.log")});
    // Connecting to the embedded file does not create it when missing.
    EXPECT_FALSE(QFile::exists(dir_.filePath("other.db")));
}

TEST_F(DatabaseCheck, TheWriteTestTriesWhatOnlyTheServerShowsAndLeavesNothing)
{
    // `query_timeout=1` is appended to the connection settings for the write test.
    write("quil.conf", "[connection]\nbackend=embedded\nquery_timeout=1\n" + printers_);
    // Joins `Q_SETUP.SILME_NO` and the row counts of `Q_adisyon` and `Q_master_table` into one
    // string, e.g. "12/0/40", compared before and after the write test.
    const auto counters = [&] {
        return db_->first("SELECT SILME_NO FROM Q_SETUP").text("SILME_NO") + '/' +
               db_->first("SELECT COUNT(*) AS n FROM Q_adisyon").text("n") + '/' +
               db_->first("SELECT COUNT(*) AS n FROM Q_master_table").text("n");
    };
    const QString before = counters();
    const auto [status, lines] = check({}, {"--write-test"});
    EXPECT_EQ(status, 0) << lines.join('\n').toStdString();
    // Seven "write test: " lines, the last being the summary of six steps.
    EXPECT_EQ(lines.filter("write test: ").size(), 7);
    EXPECT_EQ(lines.last(), "write test: 6 of 6 passed");
    EXPECT_EQ(counters(), before) << "every step is rolled back";

    // With no table to lock, that step fails and says why.
    db_->exec("DELETE FROM Q_master_table");
    const auto [empty_status, empty_lines] = check({}, {"--write-test"});
    EXPECT_EQ(empty_status, 1);
    EXPECT_TRUE(empty_lines.contains("write test: the table lock and the time limit of a second connection: FAILED "
                                     "(no table in Q_master_table to lock)"))
        << empty_lines.join('\n').toStdString();
    // Only that one step fails, so the check ends with status 1.
    EXPECT_EQ(empty_lines.last(), "write test: 5 of 6 passed");
}
