/*
 * Runs the built quil-db and quil programs as child processes against a PostgreSQL database
 * reached only through an ODBC data source name. SetUp creates the database and writes odbc.ini,
 * POS.INI and quil.conf into a temporary directory. start points each child at those files through
 * its environment, and run collects the exit code and both output streams. The test creates and
 * checks a demo database, then shows that the terminal stays up with a good data source and fails
 * with the connection message on an unknown one.
 */
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;

namespace {

// A restaurant's set-up: a data source RESTORAN in odbc.ini naming driver, server,
// port and database, and quil.conf naming only the data source, user and password.
// The programs run against the throwaway PostgreSQL server of the test command.
class DataSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("QUIL_TEST_FLAVOUR") != QLatin1String("postgres"))
            GTEST_SKIP() << "needs the throwaway PostgreSQL server of scripts/pg-cluster.sh";
        // createdb is a PostgreSQL client tool and takes host, port and user from the PG
        // environment variables of the test command.
        QProcess createdb;
        createdb.start(QStringLiteral("createdb"), {QStringLiteral("quil_dsn")});
        ASSERT_TRUE(createdb.waitForFinished(30000));
        ASSERT_EQ(createdb.exitCode(), 0) << createdb.readAllStandardError().toStdString();
        // The data source alone carries server, port and database; quil.conf names none of them.
        write("odbc.ini", QStringLiteral("[RESTORAN]\nDriver = PostgreSQL Unicode\nServername = %1\nPort = %2\n"
                                         "Database = quil_dsn\n")
                              .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"))
                              .toUtf8());
        write("POS.INI", "[POS]\r\nModul=WAITER\r\nServer=\r\n\r\nDataBase=\r\nKRKT   =1\r\nTUMYAZ =0\r\n"
                         "SAT    =6\r\nGAR    =\r\nPPOS   =Salon\r\n");
        QDir(dir_.path()).mkdir(QStringLiteral("printers"));
        QByteArray printers = "[printers]\n";
        for (const char* name : {"MUTFAK", "IZGARA", "BAR", "KASA", "FIS"})
            printers += QByteArray(name) + "=file:" + dir_.filePath(QStringLiteral("printers/") + name).toUtf8() + '\n';
        // Only the name of the password's environment variable is written here; start fills
        // QUIL_DB_PASSWORD from PGPASSWORD.
        write("quil.conf", "[connection]\nbackend=odbc\nflavour=postgres\ndsn=RESTORAN\nuser=" + qgetenv("PGUSER") +
                               "\npassword_env=QUIL_DB_PASSWORD\nquery_timeout=2\n" + printers);
    }

    void TearDown() override
    {
        // A skip in SetUp happens before createdb, so there is no database to drop. --if-exists
        // keeps the drop quiet when createdb failed.
        if (!IsSkipped())
            QProcess::execute(QStringLiteral("dropdb"), {QStringLiteral("--if-exists"), QStringLiteral("quil_dsn")});
    }

    // An ASSERT failure here only leaves this helper, so the caller carries on after a failed
    // open.
    void write(const QString& name, const QByteArray& content)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void start(QProcess& process, const QString& program, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // ODBCINI makes the ODBC driver manager read the data sources from this directory's
        // odbc.ini.
        env.insert(QStringLiteral("ODBCINI"), dir_.filePath(QStringLiteral("odbc.ini")));
        env.insert(QStringLiteral("QUIL_DB_PASSWORD"), qEnvironmentVariable("PGPASSWORD"));
        env.remove(QStringLiteral("PGPASSWORD")); // the password comes from the settings alone
        env.insert(QStringLiteral("QUIL_CONF"), dir_.filePath(QStringLiteral("quil.conf")));
        // Runtime and state files land in the temporary directory, which is where log() reads the
        // error log.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath(QStringLiteral("state")));
        // The offscreen platform lets the GUI terminal start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(QUIL_BINARY_DIR "/") + program, arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Runs a program to its end: exit status, standard output and standard error.
    struct Run {
        int status = -1;
        QString out;
        QString errors;
    };
    // The exit code and output are read even when the 60-second wait times out, so a hung program
    // shows as a failed expectation plus whatever it printed.
    Run run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        start(process, program, arguments);
        Run result;
        EXPECT_TRUE(process.waitForFinished(60000));
        result.status = process.exitCode();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QString log() const
    {
        QFile file(dir_.filePath(QStringLiteral("state/quil/quil.error.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(DataSource, EveryProgramConnectsThroughTheDataSourceName)
{
    const Run created =
        run(QStringLiteral("quil-db"), {QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("--flavour"),
                                        QStringLiteral("postgres"), QStringLiteral("--odbc"),
                                        QStringLiteral("DSN=RESTORAN;UID=%1;").arg(qEnvironmentVariable("PGUSER"))});
    EXPECT_EQ(created.status, 0) << created.errors.toStdString();
    EXPECT_EQ(created.errors, QString()) << "a new database is probed without a driver warning";

    const Run checked = run(QStringLiteral("quil-db"), {QStringLiteral("check"), QStringLiteral("--write-test")});
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString() << checked.errors.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("\n0 problem(s)\n"))) << checked.out.toStdString();
    // The check's report must end with the write-test summary, and its problem count must be zero.
    EXPECT_TRUE(checked.out.endsWith(QStringLiteral("write test: 6 of 6 passed\n"))) << checked.out.toStdString();

    // The terminal connects and stays up at its sign-in; one that cannot connect ends
    // within a second with the connection message.
    QProcess terminal;
    start(terminal, QStringLiteral("quil"), {});
    // Still running after five seconds counts as connected; on failure, the message carries its
    // standard error and the error log.
    EXPECT_FALSE(terminal.waitForFinished(5000))
        << terminal.readAllStandardError().toStdString() << log().toStdString();
    EXPECT_FALSE(QString::fromLocal8Bit(terminal.readAllStandardError()).contains(kConnectionFailed));
    terminal.kill();
    terminal.waitForFinished();

    // The replacement names a data source that odbc.ini does not define, and gives no user,
    // password or printers.
    write("quil.conf", "[connection]\nbackend=odbc\nflavour=postgres\ndsn=NOSUCHSOURCE\n");
    const Run refused = run(QStringLiteral("quil"), {});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.errors.contains(kConnectionFailed)) << refused.errors.toStdString();
}
