#include "core/error.h"
#include "core/settings.h"
#include "core/station_config.h"
#include "fake_sql_server.h"
#include "store/database.h"
#include "store/dialect.h"
#include "store/print_lock.h"
#include "store/schema_check.h"
#include "store/station_connection.h"
#include "tools/write_test.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace quil;

// The terminal's own connection (quil.conf and POS.INI through station_connection)
// to a fake SQL Server, over the real unixODBC + FreeTDS stack.

namespace {

ConnectionParameters terminal_parameters(const FakeSqlServer& server, int query_timeout)
{
    Settings settings;
    settings.backend = QStringLiteral("odbc");
    settings.flavour = QStringLiteral("sqlserver");
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.user = QStringLiteral("sa");
    settings.password = QStringLiteral("secret");
    settings.query_timeout = query_timeout;
    StationConfig station;
    station.DataBase = QStringLiteral("quil");
    return station_connection(settings, station, QDir::tempPath());
}

std::unique_ptr<Database> open_as_terminal(const FakeSqlServer& server, int query_timeout = 10)
{
    return Database::open(terminal_parameters(server, query_timeout));
}

// The parameters of the RPC calls that ran `sql_part`, in order (the first three of
// sp_prepexec are its handle, declarations and text).
QList<QJsonObject> parameters_of(const FakeSqlServer& server, const QString& sql_part)
{
    QList<QJsonObject> found;
    for (const QJsonObject& call : server.records("rpc")) {
        if (!call.value("sql").toString().contains(sql_part) || call.value("proc") == QLatin1String("sp_unprepare"))
            continue;
        const QJsonArray parameters = call.value("parameters").toArray();
        const int first = call.value("proc") == QLatin1String("sp_execute") ? 1 : 3;
        for (qsizetype i = first; i < parameters.size(); ++i)
            found.append(parameters[i].toObject());
    }
    return found;
}

QStringList types_of(const QList<QJsonObject>& parameters)
{
    QStringList types;
    for (const QJsonObject& parameter : parameters)
        types << parameter.value("type").toString();
    return types;
}

const QJsonArray kProbeColumns{
    QJsonObject{{"name", "n"}, {"type", "int"}}, QJsonObject{{"name", "price"}, {"type", "float"}},
    QJsonObject{{"name", "name"}, {"type", "nvarchar"}}, QJsonObject{{"name", "note"}, {"type", "varchar"}},
    QJsonObject{{"name", "sold_at"}, {"type", "datetime"}}};

const QJsonObject kStall{{"match", "FROM Q_slow"}, {"stall", -1}};

} // namespace

TEST(TerminalConnection, LogsInAndReadsScriptedRowsWithTheirTypes)
{
    FakeSqlServer server(
        {rows_rule("FROM Q_probe", kProbeColumns,
                   {QJsonArray{7, 12.5, "Şiş Kebap", "Çay İçecek", "2026-12-13 20:15:30"},
                    QJsonArray{QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()}})});
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    const Rows rows = db->select("SELECT n, price, name, note, sold_at FROM Q_probe WHERE masa = ?", {"Bahçe 5"});

    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].number("n"), 7);
    EXPECT_EQ(rows[0].number("price"), 12.5);
    EXPECT_EQ(rows[0].text("name"), "Şiş Kebap");
    EXPECT_EQ(rows[0].text("note"), "Çay İçecek") << "a VARCHAR of the Turkish collation is read as code page 1254";
    EXPECT_EQ(rows[0].value("sold_at").toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(20, 15, 30)));
    EXPECT_TRUE(rows[1].value("n").isNull());
    EXPECT_TRUE(rows[1].value("name").isNull());

    const QList<QJsonObject> logins = server.records("login");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].value("database").toString(), "quil");
    EXPECT_EQ(logins[0].value("user").toString(), "sa");
    EXPECT_EQ(logins[0].value("tds_version").toString(), "0x74000004");
    EXPECT_EQ(logins[0].value("password").toString(), "<6 characters, 0 control>");
    EXPECT_FALSE(QJsonDocument(logins[0]).toJson().contains("secret")) << "the fixture records no password";
    const QList<QJsonObject> bound = parameters_of(server, "FROM Q_probe");
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(bound[0].value("value").toString(), "Bahçe 5") << "Turkish text goes as code page 1254 in any locale";
}

// A statement run again is one request that runs the plan prepared at its first run,
// and its texts are declared with one length whatever their own: one plan for all runs.
TEST(TerminalConnection, AStatementRunAgainIsOneRequestOfItsPreparedPlan)
{
    FakeSqlServer server;
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    for (const char* table : {"5", "12", "Bahçe 14"})
        db->select("SELECT adisyon FROM Q_master_table WHERE masa = ? AND hall_name = ?", {table, "Salon"});
    QStringList calls;
    for (const QJsonObject& call : server.records("rpc"))
        if (call.value("sql").toString().contains("FROM Q_master_table"))
            calls << call.value("proc").toString();
    EXPECT_EQ(calls, (QStringList{"sp_prepexec", "sp_execute", "sp_execute"}));
    QSet<QString> declared;
    for (const QJsonObject& parameter : parameters_of(server, "FROM Q_master_table"))
        declared << parameter.value("type").toString() + QString::number(parameter.value("length").toInt());
    EXPECT_EQ(declared.size(), 1) << QStringList(declared.begin(), declared.end()).join(", ").toStdString();
}

// A NULL never goes as VARBINARY (SQL Server refuses VARBINARY into FLOAT and INT columns:
// error 257, and the driver sends every NULL it is given as VARBINARY): it is written into
// the statement, which takes the column's type, and the other values stay bound.
TEST(TerminalConnection, NullsGoAsTypedNullsNotVarbinary)
{
    FakeSqlServer server;
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    db->exec("INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK, FIYAT) VALUES (?, ?, ?)",
             {"Izgaralar", QVariant(), QVariant(QMetaType::fromType<double>())});
    db->exec("UPDATE Q_ITEMS_ORTAK SET OZELLIK = ? WHERE ADI = ? AND FIYAT = ?", {"'?'", QVariant(), 12.5});
    const QList<QJsonObject> bound = parameters_of(server, "Q_ITEMS_ORTAK");
    EXPECT_EQ(types_of(bound).filter(QRegularExpression("VARBIN")), QStringList());
    ASSERT_EQ(bound.size(), 3);
    EXPECT_EQ(bound[0].value("value").toString(), "Izgaralar");
    EXPECT_EQ(bound[1].value("value").toString(), "'?'");
    EXPECT_EQ(bound[2].value("value").toDouble(), 12.5);
    const QStringList sent = server.statements().filter("Q_ITEMS_ORTAK");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].endsWith("VALUES (@P1, NULL, NULL)")) << sent[0].toStdString();
    EXPECT_TRUE(sent[1].endsWith("WHERE ADI = NULL AND FIYAT = @P2")) << sent[1].toStdString();
}

// A QDate or QDateTime the program binds reaches the server as a date type.
TEST(TerminalConnection, BoundDatesGoTyped)
{
    FakeSqlServer server;
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    db->exec("UPDATE Q_master_table SET today = ?, sontarih = ? WHERE masa = ?",
             {QDate(2026, 12, 13), QDateTime(QDate(2026, 12, 13), QTime(20, 15)), "5"});
    const QList<QJsonObject> bound = parameters_of(server, "UPDATE Q_master_table");
    ASSERT_EQ(bound.size(), 3);
    static const QStringList kDateTypes{"DATEN", "DATETIME2N", "DATETIMN", "DATETIME"};
    for (int i : {0, 1}) {
        EXPECT_TRUE(kDateTypes.contains(bound[i].value("type").toString()))
            << bound[i].value("type").toString().toStdString();
        EXPECT_TRUE(bound[i].value("value").toString().startsWith("2026-12-13"));
    }
}

// Expects the session to state its language and date format at connect: a login language
// other than us_english, or SET LANGUAGE / SET DATEFORMAT before the first statement.
TEST(TerminalConnection, SessionStatesLanguageAndDateFormat)
{
    FakeSqlServer server;
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    db->select("SELECT * FROM Q_Admin");
    const QString language = server.records("login").value(0).value("language").toString();
    const QStringList sent = server.statements();
    const qsizetype first = sent.indexOf("SELECT * FROM Q_Admin");
    const QStringList before = sent.mid(0, first);
    const bool stated =
        before.filter(QRegularExpression("SET\\s+(LANGUAGE|DATEFORMAT)", QRegularExpression::CaseInsensitiveOption))
            .size() > 0;
    EXPECT_TRUE((!language.isEmpty() && language != "us_english") || stated)
        << "login language " << language.toStdString()
        << ", before the first statement: " << before.join(" | ").toStdString();
}

// A statement the server never answers is cancelled (ATTENTION) within the query
// timeout and a second, and the connection goes on serving.
TEST(TerminalConnection, StalledStatementIsCancelledWithinTheQueryTimeout)
{
    FakeSqlServer server({kStall});
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server, 2);
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(db->select("SELECT * FROM Q_slow"), Error);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(server.records("attention").size(), 1);

    server.set_rules({rows_rule("FROM Q_fast", {QJsonObject{{"name", "n"}, {"type", "int"}}}, {QJsonArray{1}})});
    EXPECT_EQ(db->first("SELECT n FROM Q_fast").number("n"), 1);
}

// Expects a stall to end as the connection message, as when the watchdog ends it: the driver's
// own time limit comes first and fails with SQLSTATE HYT00 (then HY008), read today as a plain error.
TEST(TerminalConnection, StalledStatementEndsAsTheConnectionMessage)
{
    FakeSqlServer server({kStall});
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server, 2);
    try {
        db->select("SELECT * FROM Q_slow");
        ADD_FAILURE() << "a stalled statement returned";
    } catch (const NoAnswer& e) {
        EXPECT_TRUE(e.message().startsWith("The database did not answer within 2 s")) << e.message().toStdString();
    } catch (const Error& e) {
        ADD_FAILURE() << "not the connection message: " << e.message().toStdString();
    }
}

// Expects the table's row lock to read with an update lock inside the transaction, so that a
// second terminal's lock on the same table waits while readers do not.
TEST(TerminalConnection, TheTableLockReadsWithAnUpdateLockInItsTransaction)
{
    FakeSqlServer server;
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    db->transaction([&] {
        db->select(db->dialect().locking_select("Q_master_table", "masa = ? AND hall_name = ?"), {"7", "Salon"});
    });
    EXPECT_EQ(server.statements().filter("FROM Q_master_table"),
              QStringList{"SELECT * FROM Q_master_table WITH (UPDLOCK, ROWLOCK) WHERE masa = @P1 AND hall_name = @P2"});
    QStringList transaction_steps;
    for (const QJsonObject& request : server.records("transaction"))
        transaction_steps << request.value("request").toString();
    EXPECT_EQ(transaction_steps.mid(0, 2), (QStringList{"begin", "commit"})); // the driver rolls back at its close
}

// Expects an enabled trigger on a table whose numbers are drawn with OUTPUT to be named by the
// check, and a disabled one passed over: Msg 334 is about enabled triggers. The server here
// answers a query that leaves disabled triggers out with the enabled one alone.
TEST(TerminalConnection, TheCheckNamesAnEnabledTriggerOnTheNumberTables)
{
    const QJsonArray columns{QJsonObject{{"name", "table_name"}, {"type", "varchar"}},
                             QJsonObject{{"name", "name"}, {"type", "varchar"}}};
    FakeSqlServer server(
        {rows_rule("FROM sys\\.triggers .*is_disabled = 0", columns, {QJsonArray{"Q_adisyon", "trg_audit"}}),
         rows_rule("FROM sys\\.triggers", columns,
                   {QJsonArray{"Q_adisyon", "trg_audit"}, QJsonArray{"Q_SETUP", "trg_disabled_last_year"}})});
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    EXPECT_EQ(
        check_triggers(*db),
        QStringList{"Q_adisyon: trigger trg_audit stops the terminal drawing numbers (UPDATE ... OUTPUT, Msg 334)"});
}

// Expects a day column the server declares as text (a site whose `today` holds dd.MM.yyyy
// in a VARCHAR) to be refused, since the terminal binds days as dates here: it would write
// the server's own text of the day and convert every stored text to find one. A datetime
// column passes. The server answers every table with this one column.
TEST(TerminalConnection, TheSchemaCheckRefusesDaysHeldAsTextsWhereDaysGoAsDates)
{
    const QJsonArray columns{QJsonObject{{"name", "name"}, {"type", "varchar"}},
                             QJsonObject{{"name", "type"}, {"type", "varchar"}},
                             QJsonObject{{"name", "size"}, {"type", "int"}}};
    struct Case {
        const char* type;
        QJsonValue size;
        QStringList problems;
    };
    const Case cases[] = {
        {"varchar",
         30,
         {"Q_master_table.today: type varchar holds days as texts, but the terminal writes and finds them as dates "
          "here: the column needs a date type (datetime)"}},
        {"datetime", QJsonValue(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FakeSqlServer server(
            {rows_rule("FROM INFORMATION_SCHEMA.COLUMNS", columns, {QJsonArray{"today", c.type, c.size}})});
        ASSERT_TRUE(server.running());
        const auto db = open_as_terminal(server);
        EXPECT_EQ(check_schema(*db).filter("Q_master_table.today"), c.problems);
    }
}

// Expects a unique index on the bill numbers made without the filter (by an older quil-db
// create, or by hand) to be named with the statement that makes it right: it takes one bill
// record without a number only. The server answers every table with this one index.
TEST(TerminalConnection, TheIndexCheckNamesABillNumberIndexThatTakesOneNullOnly)
{
    const QJsonArray columns{
        QJsonObject{{"name", "index_name"}, {"type", "varchar"}}, QJsonObject{{"name", "is_unique"}, {"type", "int"}},
        QJsonObject{{"name", "is_filtered"}, {"type", "int"}}, QJsonObject{{"name", "position"}, {"type", "int"}},
        QJsonObject{{"name", "column_name"}, {"type", "varchar"}}};
    struct Case {
        int filtered;
        QStringList problems;
    };
    const Case cases[] = {
        {0,
         {"Q_adisyon (adisyon): the unique index ux_old takes one row without a value only, so a second bill record "
          "without a number is refused (Msg 2601): drop it and make it again as quil-db create does: CREATE UNIQUE "
          "INDEX ux_adisyon ON Q_adisyon (adisyon) WHERE adisyon IS NOT NULL"}},
        {1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filtered);
        FakeSqlServer server(
            {rows_rule("FROM sys\\.indexes", columns, {QJsonArray{"ux_old", 1, c.filtered, 1, "adisyon"}})});
        ASSERT_TRUE(server.running());
        const auto db = open_as_terminal(server);
        EXPECT_EQ(check_indexes(*db).filter(QRegularExpression("^Q_adisyon ")), c.problems);
    }
}

namespace {

const QJsonObject kVictim = error_rule("UPDATE Q_SETUP", 1205, 51, 13,
                                       "Transaction (Process ID 57) was deadlocked on lock resources with another "
                                       "process and has been chosen as the deadlock victim. Rerun the transaction.",
                                       1);

bool writes(const QJsonObject& request)
{
    static const QRegularExpression kWrite("^\\s*(INSERT|UPDATE|DELETE)\\b", QRegularExpression::CaseInsensitiveOption);
    return kWrite.match(request.value("sql").toString()).hasMatch() && request.value("proc") != "sp_unprepare";
}

// The statements that wrote while the server held no transaction open for them.
QStringList writes_outside_a_transaction(const FakeSqlServer& server)
{
    QStringList found;
    for (const QJsonObject& request : server.records())
        if (writes(request) && !request.value("open").toBool())
            found << request.value("sql").toString();
    return found;
}

// The transaction requests of one connection, in order ("begin", "commit", "rollback").
QStringList transaction_steps(const FakeSqlServer& server, int connection)
{
    QStringList steps;
    for (const QJsonObject& request : server.records("transaction"))
        if (request.value("connection").toInt() == connection)
            steps << request.value("request").toString();
    return steps;
}

} // namespace

// A deadlock's victim (error 1205: FreeTDS gives it SQLSTATE 42000, so only its number
// tells it) runs once more, whole, on a new connection: the server rolled it back and
// refuses the driver's rollback of a transaction it no longer has (3903), after which
// the driver's idea of the transaction is wrong. The retry begins a transaction,
// writes inside it and commits once; nothing is ever written outside a transaction.
TEST(TerminalConnection, DeadlockVictimRunsOnceMoreInATransactionOfANewConnection)
{
    FakeSqlServer server({kVictim}, FakeSqlServer::Strictness::Strict);
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    int runs = 0;
    EXPECT_NO_THROW(db->transaction([&] {
        ++runs;
        db->exec("INSERT INTO Q_bugs (sebep) VALUES (?)", {"ekle"});
        db->exec("UPDATE Q_SETUP SET SILME_NO = ?", {5});
    }));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(server.statements().filter("UPDATE Q_SETUP").size(), 2);
    EXPECT_EQ(server.records("login").size(), 2) << "the retry runs on a new connection";
    // FreeTDS ends each transaction with a commit that begins the next one, and
    // rolls that one back when it commits every statement again.
    EXPECT_EQ(transaction_steps(server, 2), (QStringList{"begin", "commit", "rollback"}));
    EXPECT_EQ(writes_outside_a_transaction(server), QStringList());

    // The connection serves the next actions as transactions, and the write test's
    // probes are rolled back; nothing of it is refused.
    db->transaction([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES (?)", {"gonder"}); });
    db->rolled_back([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES (?)", {"probe"}); });
    EXPECT_EQ(writes_outside_a_transaction(server), QStringList());
    EXPECT_EQ(transaction_steps(server, 2).mid(3),
              (QStringList{"begin", "commit", "rollback", "begin", "rollback", "rollback"}));
    EXPECT_EQ(server.records("login").size(), 2);
}

// A statement that times out inside a transaction leaves the transaction's state unknown:
// the connection is given up, and the next action begins its transaction on a new one.
TEST(TerminalConnection, TimeOutInATransactionOpensANewConnectionForTheNextAction)
{
    FakeSqlServer server({kStall}, FakeSqlServer::Strictness::Strict);
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server, 2);
    EXPECT_THROW(db->transaction([&] {
        db->exec("INSERT INTO Q_bugs (sebep) VALUES (?)", {"ekle"});
        db->select("SELECT * FROM Q_slow");
    }),
                 NoAnswer);
    server.set_rules({});
    db->transaction([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES (?)", {"tekrar"}); });
    EXPECT_EQ(server.records("login").size(), 2);
    EXPECT_EQ(transaction_steps(server, 2), (QStringList{"begin", "commit", "rollback"}));
    EXPECT_EQ(writes_outside_a_transaction(server), QStringList());
}

// Expects an error converting text into the server's character set to name the server's
// collation (the driver finds no character of code page 1254 for the text and says only that;
// the collation is the server's answer to the question the terminal asks then).
TEST(TerminalConnection, CharacterSetErrorNamesTheCollation)
{
    FakeSqlServer server(
        {rows_rule("DATABASEPROPERTYEX\\(DB_NAME\\(\\), 'Collation'\\)",
                   {QJsonObject{{"name", "collation_name"}, {"type", "varchar"}}}, {QJsonArray{"Turkish_CI_AS"}})});
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    try {
        db->exec("INSERT INTO Q_Customer (HESADI) VALUES (?)", {"Ωmega Ltd"});
        ADD_FAILURE() << "the driver sent a text that code page 1254 cannot hold";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("Turkish_CI_AS")) << e.message().toStdString();
    }
}

// Expects a text that the database's code page cannot hold to be named with its column (the
// driver names neither); the action fails as before, and the connection goes on serving.
TEST(TerminalConnection, CharacterSetErrorNamesTheTextAndItsColumn)
{
    FakeSqlServer server({rows_rule("DATABASEPROPERTYEX\\(DB_NAME\\(\\), 'Collation'\\)",
                                    {QJsonObject{{"name", "collation_name"}, {"type", "varchar"}},
                                     QJsonObject{{"name", "code_page"}, {"type", "int"}}},
                                    {QJsonArray{"Turkish_CI_AS", 1254}})});
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server);
    struct Case {
        const char* sql;
        QVariantList values;
        const char* named;
    };
    const Case cases[] = {
        {"INSERT INTO Q_Customer (HESADI, ADRES) VALUES (?, ?)",
         {"Bağdat Cad.", "Ωmega Plaza"},
         "the text 'Ωmega Plaza' for ADRES has a character that code page 1254 lacks"},
        {"UPDATE Q_ITEMS SET ADI = ? WHERE KODU = ?",
         {"Şiş Ω", "K1"},
         "the text 'Şiş Ω' for ADI has a character that code page 1254 lacks"},
    };
    for (const Case& c : cases) {
        try {
            db->exec(c.sql, c.values);
            ADD_FAILURE() << "the driver sent a text that code page 1254 cannot hold: " << c.sql;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().endsWith(QString::fromUtf8(c.named))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Turkish_CI_AS")) << e.message().toStdString();
        }
    }
    // The driver refuses every statement after such a failure: a new connection runs the next.
    EXPECT_EQ(db->exec("UPDATE Q_ITEMS SET ADI = ? WHERE KODU = ?", {"Şiş", "K1"}), 1);
    EXPECT_EQ(server.records("login").size(), 3);
}

// Expects a send that finds another terminal printing the table to wait for the lock at the
// server (sp_getapplock with a time-out of its own, which a real server ends as soon as the
// holder lets go) rather than ask again every few milliseconds, and to repaint between two
// waits. Here the holder never lets go: each try waits its time-out and is refused (-1).
TEST(TerminalConnection, ThePrintLockWaitsAtTheServerAndRepaintsBetweenWaits)
{
    QJsonObject refused =
        rows_rule("sp_getapplock", {QJsonObject{{"name", "granted"}, {"type", "int"}}}, {QJsonArray{-1}});
    refused.insert("stall", 0.1);
    FakeSqlServer server({refused});
    ASSERT_TRUE(server.running());
    const auto db = open_as_terminal(server, 1);
    int repaints = 0;
    try {
        PrintLock held_elsewhere(*db, "Salon", "7", [&] { ++repaints; });
        ADD_FAILURE() << "the lock was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Table 7 of Salon: another terminal kept printing for more than 1 s");
    }
    // Each try binds the resource, then the time the server may wait.
    const QList<QJsonObject> bound = parameters_of(server, "sp_getapplock");
    ASSERT_GE(bound.size(), 4);
    ASSERT_EQ(bound.size() % 2, 0);
    for (qsizetype i = 0; i < bound.size(); i += 2) {
        EXPECT_EQ(bound[i].value("value").toString(), "quil.print.salon/7");
        EXPECT_GT(bound[i + 1].value("value").toInt(), 0) << "a try that does not wait at the server";
    }
    EXPECT_EQ(repaints, bound.size() / 2 - 1) << "the screen repaints between two tries";
}

// Expects the write test's date step to read the day back as the server's own text, and its
// lock step to pass on the second connection's time-out alone: a site whose `today` keeps
// texts (a typed date becomes 'Dec 13 2026 12:00AM' there), or whose second connection is
// refused its lock, fails the step that names the fault.
TEST(TerminalConnection, TheWriteTestFailsTheStepWhoseFaultTheServerShows)
{
    const auto one_column = [](const char* name, const char* type) {
        return QJsonArray{QJsonObject{{"name", name}, {"type", type}}};
    };
    const auto day_read_as = [&](const char* text) {
        return rows_rule("CONVERT\\(VARCHAR\\(10\\), today, 104\\)", one_column("day", "varchar"), {QJsonArray{text}});
    };
    const QJsonArray table_columns{QJsonObject{{"name", "hall_name"}, {"type", "varchar"}},
                                   QJsonObject{{"name", "Masa"}, {"type", "varchar"}}};
    const QJsonObject one_table =
        rows_rule("SELECT hall_name, Masa FROM Q_master_table$", table_columns, {QJsonArray{"Salon", "7"}});
    QJsonObject first_lock = rows_rule("WITH \\(UPDLOCK", table_columns, {QJsonArray{"Salon", "7"}});
    first_lock.insert("times", 1);
    const QString date_step = QStringLiteral("write test: a date with a day above 12: ");
    const QString lock_step = QStringLiteral("write test: the table lock and the time limit of a second connection: ");
    struct Case {
        const char* what;
        QJsonArray rules;
        QString line; // the start of the step's line
    };
    const Case cases[] = {
        {"a day kept as text",
         {day_read_as("Dec 13 2026 12:00AM")},
         date_step + "FAILED (13.12.2026 was stored as 'Dec 13 2026 12:00AM')"},
        {"the day kept as a date",
         {day_read_as("13.12.2026"), rows_rule("today = @P2", one_column("n", "int"), {QJsonArray{1}})},
         date_step + "passed"},
        {"a second lock refused",
         {one_table, first_lock,
          error_rule("WITH \\(UPDLOCK", 229, 5, 14,
                     "The SELECT permission was denied on the object 'Q_master_table'.")},
         lock_step + "FAILED (the second connection's lock failed instead of waiting: "},
        {"a second lock that waits",
         {one_table, first_lock, QJsonObject{{"match", "WITH \\(UPDLOCK"}, {"stall", -1}}},
         lock_step + "passed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSqlServer server(c.rules);
        ASSERT_TRUE(server.running());
        const ConnectionParameters parameters = terminal_parameters(server, 1);
        const auto db = Database::open(parameters);
        const QStringList lines = run_write_test(*db, parameters, StationConfig{}).lines;
        EXPECT_EQ(lines.filter(QRegularExpression("^" + QRegularExpression::escape(c.line))).size(), 1)
            << lines.join('\n').toStdString();
    }
}
