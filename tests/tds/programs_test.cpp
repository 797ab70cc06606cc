#include "core/settings.h"
#include "core/station_config.h"
#include "fake_sql_server.h"
#include "store/database.h"
#include "store/station_connection.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;

// The programs (quil-db, quil-load) against a fake SQL Server over the real ODBC stack:
// what they send, parameter by parameter.

namespace {

// What an empty server database answers while the demo restaurant is created.
QJsonArray empty_database_rules()
{
    return {
        error_rule("FROM Q_SETUP$", 208, 1, 16, "Invalid object name 'Q_SETUP'."),
        rows_rule("SCHEMA_NAME\\(\\)", {QJsonObject{{"name", "schema_name"}, {"type", "varchar"}}},
                  {QJsonArray{"dbo"}}),
        rows_rule("FROM INFORMATION_SCHEMA.TABLES", {QJsonObject{{"name", "n"}, {"type", "int"}}}, {QJsonArray{0}}),
        rows_rule("OUTPUT inserted.SILME_NO", {QJsonObject{{"name", "SILME_NO"}, {"type", "bigint"}}}, {QJsonArray{1}}),
        rows_rule("OUTPUT inserted.adisyon", {QJsonObject{{"name", "adisyon"}, {"type", "bigint"}}}, {QJsonArray{1}})};
}

// A locale whose character set is not UTF-8, as on a station set up without one.
QProcessEnvironment plain_locale()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

// The parameters of every statement run (not the handles and texts of the calls).
QList<QJsonObject> values_sent(const FakeSqlServer& server)
{
    QList<QJsonObject> found;
    for (const QJsonObject& call : server.records("rpc")) {
        const QString proc = call.value("proc").toString();
        const int first = proc == QLatin1String("sp_prepexec") ? 3 : proc == QLatin1String("sp_execute") ? 1 : -1;
        const QJsonArray parameters = call.value("parameters").toArray();
        for (qsizetype i = first; first >= 0 && i < parameters.size(); ++i) {
            QJsonObject parameter = parameters[i].toObject();
            parameter.insert("sql", call.value("sql"));
            found.append(parameter);
        }
    }
    return found;
}

// The LOGIN7 fields a program chooses (not its process, host or time), as compact JSON.
std::string login_choices(QJsonObject login)
{
    for (const char* varying : {"client_pid", "time", "connection", "host"})
        login.remove(varying);
    return QJsonDocument(login).toJson(QJsonDocument::Compact).toStdString();
}

// quil-db create --demo run once through the fake server; the tests read its records.
class DemoThroughTheWire : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new FakeSqlServer(empty_database_rules());
        exit_code_ = run_program(
            "quil-db", {"create", "--demo", "--flavour", "sqlserver", "--odbc", server_->connection_string()});
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    static inline FakeSqlServer* server_ = nullptr;
    static inline int exit_code_ = -1;
};

} // namespace

TEST_F(DemoThroughTheWire, CreatesTheDemoInTransactionsOfPreparedStatements)
{
    ASSERT_TRUE(server_->running());
    EXPECT_EQ(exit_code_, 0);
    const QStringList sent = server_->statements();
    EXPECT_FALSE(sent.filter(QRegularExpression("^CREATE TABLE Q_master_detay \\(")).isEmpty());
    EXPECT_FALSE(sent.filter(QRegularExpression("^INSERT INTO Q_Customer .*VALUES \\(@P1")).isEmpty())
        << "values go bound";
    QStringList transaction_steps;
    for (const QJsonObject& request : server_->records("transaction"))
        transaction_steps << request.value("request").toString();
    EXPECT_TRUE(transaction_steps.contains("begin") && transaction_steps.contains("commit"))
        << transaction_steps.join(' ').toStdString();
    // Turkish text reaches a VARCHAR of the server's collation intact.
    bool address_seen = false;
    for (const QJsonObject& parameter : values_sent(*server_))
        address_seen = address_seen || parameter.value("value").toString() == "Bağdat Cad. No:12 Kadıköy";
    EXPECT_TRUE(address_seen);
}

// Expects typed NULLs: no parameter of any statement goes as VARBINARY.
TEST_F(DemoThroughTheWire, NoParameterGoesAsVarbinary)
{
    for (const QJsonObject& parameter : values_sent(*server_))
        EXPECT_NE(parameter.value("type").toString().toStdString(), "BIGVARBIN")
            << parameter.value("sql").toString().toStdString();
}

// Expects dates as date types (DATETIME, DATETIME2, DATE), never as texts like '13.12.2026'.
TEST_F(DemoThroughTheWire, DatesGoTyped)
{
    static const QRegularExpression kDateText("^\\d{1,2}[./-]\\d{1,2}[./-]\\d{4}|^\\d{4}-\\d\\d-\\d\\d");
    static const QStringList kTextTypes{"BIGVARCHR", "BIGCHAR", "NVARCHAR", "NCHAR", "VARCHAR", "CHAR"};
    for (const QJsonObject& parameter : values_sent(*server_))
        EXPECT_FALSE(kTextTypes.contains(parameter.value("type").toString()) &&
                     kDateText.match(parameter.value("value").toString()).hasMatch())
            << parameter.value("value").toString().toStdString() << " in "
            << parameter.value("sql").toString().toStdString();
}

// Expects every program to log in alike: the terminal's connection, quil-db and quil-load (today
// the tools' password, last in their connection string, reaches the server with a NUL after it).
TEST(ProgramLogins, EveryProgramLogsInWithTheSameChoices)
{
    FakeSqlServer server(empty_database_rules());
    ASSERT_TRUE(server.running());
    Settings settings;
    settings.backend = QStringLiteral("odbc");
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.user = QStringLiteral("sa");
    settings.password = QStringLiteral("secret");
    StationConfig station;
    station.DataBase = QStringLiteral("quil");
    Database::open(station_connection(settings, station, QDir::tempPath()));
    run_program("quil-db", {"create", "--flavour", "sqlserver", "--odbc", server.connection_string()});
    run_program("quil-load", {"--check", "--flavour", "sqlserver", "--odbc", server.connection_string()});

    const QList<QJsonObject> logins = server.records("login");
    ASSERT_EQ(logins.size(), 3);
    for (const QJsonObject& login : logins.mid(1))
        EXPECT_EQ(login_choices(login), login_choices(logins[0]));
}

// Expects every program to send the terminal's driver options (ClientCharset among them):
// on a station whose locale is not UTF-8, the tools' Turkish texts must reach the server
// as the terminal's do, instead of failing in the driver's character conversion.
TEST(ProgramLogins, ToolsSendTurkishTextUnderAPlainLocale)
{
    for (const QStringList& command :
         {QStringList{"quil-db", "create", "--demo", "--flavour", "sqlserver", "--odbc"},
          QStringList{"quil-load", "--check", "--create", "--flavour", "sqlserver", "--odbc"}}) {
        FakeSqlServer server(empty_database_rules());
        ASSERT_TRUE(server.running());
        EXPECT_EQ(run_program(command[0], command.mid(1) << server.connection_string(), 30000, plain_locale()), 0)
            << command[0].toStdString();
        bool address_seen = false;
        for (const QJsonObject& parameter : values_sent(server))
            address_seen = address_seen || parameter.value("value").toString() == "Bağdat Cad. No:12 Kadıköy";
        EXPECT_TRUE(address_seen) << command[0].toStdString();
    }
}

// Expects quil-db create to refuse a login whose default schema is not dbo, before it
// creates anything: the cash desk reads dbo's tables.
TEST(ProgramLogins, CreateRefusesALoginWhoseTablesWouldMissDbo)
{
    QJsonArray rules = empty_database_rules();
    rules.prepend(rows_rule("SCHEMA_NAME\\(\\)", {QJsonObject{{"name", "schema_name"}, {"type", "varchar"}}},
                            {QJsonArray{"sales"}}));
    FakeSqlServer server(rules);
    ASSERT_TRUE(server.running());
    EXPECT_EQ(run_program("quil-db", {"create", "--flavour", "sqlserver", "--odbc", server.connection_string()}), 1);
    EXPECT_EQ(server.statements().filter(QRegularExpression("^CREATE ")), QStringList());
}

namespace {

// The statement time limit of the stations below, in seconds.
constexpr int kStationTimeLimit = 2;

// A station's folder whose quil.conf and POS.INI name `server`, as an installer writes
// them; quil-db check runs in it.
class StationFolder {
public:
    explicit StationFolder(const FakeSqlServer& server)
    {
        write("quil.conf", QStringLiteral("[connection]\nbackend=odbc\nflavour=sqlserver\ndriver=FreeTDS\n"
                                          "server=127.0.0.1\nport=%1\nuser=sa\npassword_env=QUIL_DB_PASSWORD\n"
                                          "query_timeout=%2\n")
                               .arg(server.port())
                               .arg(kStationTimeLimit)
                               .toUtf8());
        write("POS.INI", "[POS]\r\nModul=WAITER\r\nServer=\r\n\r\nDataBase=quil\r\nKRKT   =1\r\n"
                         "TUMYAZ =0\r\nSAT    =6\r\nGAR    =\r\nPPOS   =\r\n");
    }

    ProgramRun check() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUIL_CONF"), dir_.filePath("quil.conf"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath("state"));
        return run_program_in(dir_.path(), "quil-db", {"check"}, environment);
    }

private:
    void write(const QString& name, const QByteArray& content)
    {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    QTemporaryDir dir_;
};

} // namespace

// A server that stops answering in any read of the check ends it with the reason on
// standard error and status 3, whichever check was running; no problem count is printed,
// since the list would be short of what was not checked.
TEST(CheckAtASilentServer, EachCheckEndsWithTheReasonAndStatusThree)
{
    for (const char* read : {"FROM INFORMATION_SCHEMA.COLUMNS", "FROM sys.indexes", "INSERT INTO Q_disc_mdy",
                             "FROM Q_SETUP$", "FROM sys.triggers", "FROM Q_Admin"}) {
        SCOPED_TRACE(read);
        FakeSqlServer server({QJsonObject{{"match", read}, {"stall", -1}}});
        ASSERT_TRUE(server.running());
        const ProgramRun run = StationFolder(server).check();
        EXPECT_EQ(run.status, 3) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("quil-db: the database stopped answering during the check: "
                                                      "The database did not answer within %1 s")
                                           .arg(kStationTimeLimit)))
            << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("problem(s)")) << run.out.toStdString();
        EXPECT_FALSE(server.statements().filter(QRegularExpression(read)).isEmpty()) << "the stalled read was sent";
    }
}
