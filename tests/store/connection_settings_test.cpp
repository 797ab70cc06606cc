// quil.conf's time limits on their way to the driver: the file read as the terminal
// reads it, the connection made from it as the terminal makes it.
#include "core/error.h"
#include "core/settings.h"
#include "core/station_config.h"
#include "store/station_connection.h"
#include "test_terminal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;
using quil::test::TestDatabase;

namespace {

// The connection the terminal makes from a quil.conf whose [connection] holds
// `lines`, with POS.INI's DataBase `database`, in `folder`.
ConnectionParameters connection_from_file(const QString& folder, const QString& lines, const QString& database)
{
    const QString path = folder + "/quil.conf";
    QFile conf(path);
    EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(("[connection]\n" + lines).toUtf8());
    conf.close();
    StationConfig station;
    station.DataBase = database;
    return station_connection(load_settings(path), station, folder);
}

// The [connection] lines that reach the test database, and its DataBase.
std::pair<QString, QString> test_database_lines(const TestDatabase& t)
{
    if (t.parameters().backend == Backend::Sqlite)
        return {"backend=embedded\n", "test.db"};
    const QString odbc = t.parameters().odbc_connection_string;
    const auto value = [&](const QString& key) {
        return QRegularExpression(key + "=\\{?([^;}]*)").match(odbc).captured(1);
    };
    return {QString("backend=odbc\nflavour=postgres\ndriver=%1\nserver=%2\nport=%3\nuser=%4\npassword=%5\n")
                .arg(value("DRIVER"), value("SERVER"), value("PORT"), value("UID"), value("PWD")),
            value("DATABASE")};
}

} // namespace

// query_timeout=1 ends a statement that waits for another connection's lock in
// about a second, with the message that names the limit.
TEST(ConnectionSettings, QueryTimeoutOfTheFileEndsAStatementOnALockedTable)
{
    TestDatabase t;
    const auto [lines, database] = test_database_lines(t);
    auto db = Database::open(connection_from_file(t.folder(), lines + "query_timeout=1\n", database));
    auto holder = t.connect();
    holder->rolled_back([&] {
        {
            const Database::BackendSpecific lock(*holder);
            holder->exec(holder->backend() == Backend::Sqlite ? "INSERT INTO Q_bugs (sebep) VALUES ('held')"
                                                              : "LOCK TABLE Q_bugs IN EXCLUSIVE MODE");
        }
        QElapsedTimer clock;
        clock.start();
        try {
            db->transaction([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES ('late')"); });
            ADD_FAILURE() << "the statement did not wait";
        } catch (const NoAnswer& e) {
            EXPECT_TRUE(e.message().contains("within 1 s")) << e.what();
        }
        EXPECT_LT(clock.elapsed(), 2500);
    });
}

// login_timeout=1 ends the login to a server that takes the connection and never
// answers in about a second, on each ODBC driver the terminal knows.
TEST(ConnectionSettings, LoginTimeoutOfTheFileEndsTheLoginToASilentServer)
{
    QTcpServer silent; // the kernel accepts; no one ever answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const std::pair<QString, QString> drivers[] = {{"sqlserver", "FreeTDS"}, {"postgres", "PostgreSQL Unicode"}};
    for (const auto& [flavour, driver] : drivers) {
        SCOPED_TRACE(driver.toStdString());
        QTemporaryDir folder;
        const QString lines = QString("backend=odbc\nflavour=%1\ndriver=%2\nserver=127.0.0.1\nport=%3\n"
                                      "password=x\nlogin_timeout=1\n")
                                  .arg(flavour, driver)
                                  .arg(silent.serverPort());
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(Database::open(connection_from_file(folder.path(), lines, "quil")), Error);
        EXPECT_LT(clock.elapsed(), 2500);
    }
}
