/*
 * Writes a one-entry odbc.ini for the PostgreSQL server named in QUIL_TEST_ODBC and points
 * unixODBC at it through ODBCINI. It then checks that settings with dsn= give a connection string
 * that opens on the expected database, and that a data source absent from the file fails to open.
 * The test skips when the variable is empty.
 */
#include "core/error.h"
#include "core/settings.h"
#include "core/station_config.h"
#include "store/connection_spec.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;

namespace {

// Reads one key's value from a semicolon-separated connection string, ignoring the key's case. The
// key must start the string or follow a semicolon, so it never matches the tail of a longer key.
// For "DRIVER={x};UID=a" and "uid" it returns "a".
QString connection_value(const QString& connection, const QString& key)
{
    const QRegularExpression pair(QStringLiteral("(?:^|;)%1=([^;]*)").arg(key),
                                  QRegularExpression::CaseInsensitiveOption);
    return pair.match(connection).captured(1);
}

} // namespace

// quil.conf dsn= on a data source of an odbc.ini, as SQL Server installers set one up;
// here the PostgreSQL server of the test run stands behind it.
TEST(DataSource, TheTerminalConnectsThroughAnOdbcIniDataSource)
{
    const QString server = qEnvironmentVariable("QUIL_TEST_ODBC");
    if (server.isEmpty())
        GTEST_SKIP() << "needs the PostgreSQL server of scripts/pg-cluster.sh";
    QTemporaryDir dir;
    QFile ini(dir.filePath("odbc.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The braces only quote the driver name inside a connection string, so they are stripped for
    // the ini file's Driver line.
    ini.write(QStringLiteral("[quiltest]\nDriver = %1\nServername = %2\nPort = %3\nDatabase = %4\n")
                  .arg(connection_value(server, "DRIVER").remove('{').remove('}'), connection_value(server, "SERVER"),
                       connection_value(server, "PORT"), connection_value(server, "DATABASE"))
                  .toUtf8());
    ini.close();
    // Set before anything connects, so the data source lookup made on connect reads this file.
    qputenv("ODBCINI", dir.filePath("odbc.ini").toUtf8()); // unixODBC's user data sources

    Settings settings;
    settings.backend = "odbc";
    settings.flavour = "postgres";
    settings.dsn = "quiltest";
    settings.user = connection_value(server, "UID");
    settings.password = connection_value(server, "PWD");
    const ConnectionSpec spec = connection_spec(settings, StationConfig{}, dir.path());
    // The data source comes first and the user follows, in place of a DRIVER/SERVER form.
    ASSERT_TRUE(spec.odbc_connection_string.startsWith("DSN=quiltest;UID="));
    const auto db = Database::open(spec);
    EXPECT_EQ(db->first("SELECT current_database() AS name").text("name"), connection_value(server, "DATABASE"));

    // Same settings and folder, but a name the odbc.ini lacks, so opening must throw.
    settings.dsn = "nosuchsource";
    EXPECT_THROW(Database::open(connection_spec(settings, StationConfig{}, dir.path())), Error);
}
