/*
 * Builds this station's connection parameters from quil.conf's settings and POS.INI's values. A
 * backend other than odbc becomes an SQLite file, named by DataBase, in the working directory.
 * Otherwise an ODBC connection string is assembled from keys whose values are braced when they
 * hold a separator. A second function appends a password from the environment to a string handed
 * to a tool.
 */
#include "store/station_connection.h"

#include "core/settings.h"
#include "core/station_config.h"

#include <QDir>
#include <QStringList>

namespace quil {

namespace {

// ODBC connection-string value, braced when it holds a separator.
QString odbc_value(const QString& value)
{
    if (!value.contains(';') && !value.contains('{') && !value.contains('}'))
        return value;
    // Inside braces a closing brace is doubled: a;b}c becomes {a;b}}c}.
    return '{' + QString(value).replace('}', QStringLiteral("}}")) + '}';
}

} // namespace

ConnectionParameters station_connection(const Settings& settings, const StationConfig& station,
                                        const QString& working_directory)
{
    ConnectionParameters connection;
    connection.login_timeout_seconds = settings.login_timeout;
    connection.query_timeout_seconds = settings.query_timeout;
    // POS.INI's Server replaces the configured server only when it is not empty.
    const QString server = station.Server.isEmpty() ? settings.server : station.Server;
    const QString database = station.DataBase;
    if (settings.backend != QLatin1String("odbc")) {
        connection.backend = Backend::Sqlite;
        connection.sqlite_path = QDir(working_directory).filePath(database);
        return connection;
    }
    connection.backend = settings.flavour == QLatin1String("postgres") ? Backend::Postgres : Backend::SqlServer;
    QString password = settings.password;
    // The password in the settings wins; the named environment variable is read only when that
    // password is empty.
    if (password.isEmpty() && !settings.password_env.isEmpty())
        password = qEnvironmentVariable(settings.password_env.toUtf8().constData());
    QStringList parts;
    if (settings.dsn.isEmpty())
        parts << QStringLiteral("DRIVER={%1}").arg(settings.driver) << QStringLiteral("SERVER=") + odbc_value(server)
              << QStringLiteral("PORT=%1").arg(settings.port);
    else
        // The data source names driver, server, port, the protocol version and,
        // unless POS.INI names one, the database.
        parts << QStringLiteral("DSN=") + odbc_value(settings.dsn);
    // Without a DSN the database is always named, even when empty; with a DSN only a non-empty one
    // overrides the data source's.
    if (settings.dsn.isEmpty() || !database.isEmpty())
        parts << QStringLiteral("DATABASE=") + odbc_value(database);
    parts << QStringLiteral("UID=") + odbc_value(settings.user) << QStringLiteral("PWD=") + odbc_value(password);
    // The driver options every program shares are added when the connection opens.
    if (connection.backend == Backend::SqlServer && settings.dsn.isEmpty())
        parts << QStringLiteral("TDS_Version=7.4");
    connection.odbc_connection_string = parts.join(';');
    return connection;
}

QString with_environment_password(const QString& odbc_connection_string)
{
    const QString password = qEnvironmentVariable("QUIL_DB_PASSWORD");
    return password.isEmpty() ? odbc_connection_string
                              : odbc_connection_string + QStringLiteral(";PWD=") + odbc_value(password);
}

} // namespace quil
