/*
 * Turns quil.conf into a Settings value and the station's configuration into a connection spec.
 * settings_path picks the file. load_settings lays its connection, printing, printers and screen
 * groups over the Settings defaults. connection_spec combines those values with POS.INI into
 * either an SQLite file path or an ODBC connection string.
 */
#include "app/settings.h"

#include "app/station_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quil {

QString settings_path()
{
    // A non-empty QUIL_CONF wins; an empty or unset one falls back to quil.conf beside the
    // executable.
    const QString from_env = qEnvironmentVariable("QUIL_CONF");
    if (!from_env.isEmpty())
        return from_env;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quil.conf"));
}

Settings load_settings(const QString& path)
{
    Settings s;
    // A missing file is not an error: every field keeps its default.
    if (!QFileInfo::exists(path))
        return s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("connection"));
    // Each key falls back to the field's current default, so an absent key changes nothing; a
    // non-numeric port or timeout becomes 0 through toInt.
    s.backend = ini.value("backend", s.backend).toString();
    s.flavour = ini.value("flavour", s.flavour).toString();
    s.driver = ini.value("driver", s.driver).toString();
    s.server = ini.value("server", s.server).toString();
    s.port = ini.value("port", s.port).toInt();
    s.user = ini.value("user", s.user).toString();
    s.password = ini.value("password", s.password).toString();
    s.password_env = ini.value("password_env", s.password_env).toString();
    s.login_timeout = ini.value("login_timeout", s.login_timeout).toInt();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("printing"));
    s.codepage = ini.value("codepage", s.codepage).toString();
    s.printer_timeout = ini.value("timeout", s.printer_timeout).toInt();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("printers"));
    // Every key of the group becomes an alias, mapped to the text of its value.
    for (const QString& key : ini.childKeys())
        s.printer_aliases.insert(key, ini.value(key).toString());
    ini.endGroup();
    ini.beginGroup(QStringLiteral("screen"));
    s.extended_buttons = ini.value("extended_buttons", s.extended_buttons).toBool();
    ini.endGroup();
    return s;
}

namespace {

// ODBC connection-string value, braced when it holds a separator.
QString odbc_value(const QString& value)
{
    // Plain values pass unchanged. "a;b" becomes "{a;b}", and "x}y" becomes "{x}}y}", because a
    // closing brace is doubled inside the braces.
    if (!value.contains(';') && !value.contains('{') && !value.contains('}'))
        return value;
    return '{' + QString(value).replace('}', QStringLiteral("}}")) + '}';
}

} // namespace

ConnectionSpec connection_spec(const Settings& settings, const StationConfig& station,
                               const QString& working_directory)
{
    ConnectionSpec spec;
    spec.login_timeout_seconds = settings.login_timeout;
    // A non-empty Server in POS.INI overrides quil.conf; the database name always comes from
    // POS.INI.
    const QString server = station.Server.isEmpty() ? settings.server : station.Server;
    const QString database = station.DataBase;
    // Any backend other than "odbc", empty included, means SQLite, with the database name taken as
    // a file in the working folder.
    if (settings.backend != QLatin1String("odbc")) {
        spec.backend = Backend::Sqlite;
        spec.sqlite_path = QDir(working_directory).filePath(database);
        return spec;
    }
    // Only flavour "postgres" selects Postgres; every other flavour selects SQL Server.
    spec.backend = settings.flavour == QLatin1String("postgres") ? Backend::Postgres : Backend::SqlServer;
    QString password = settings.password;
    // The variable named by password_env is read only when quil.conf gives no password.
    if (password.isEmpty() && !settings.password_env.isEmpty())
        password = qEnvironmentVariable(settings.password_env.toUtf8().constData());
    QStringList parts = {
        QStringLiteral("DRIVER={%1}").arg(settings.driver),
        QStringLiteral("SERVER=") + odbc_value(server),
        QStringLiteral("PORT=%1").arg(settings.port),
        QStringLiteral("DATABASE=") + odbc_value(database),
        QStringLiteral("UID=") + odbc_value(settings.user),
        QStringLiteral("PWD=") + odbc_value(password),
    };
    // Only SQL Server gets the TDS version, the UTF-8 client charset and the login timeout in
    // seconds.
    if (spec.backend == Backend::SqlServer)
        parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8")
              << QStringLiteral("Timeout=%1").arg(settings.login_timeout);
    // Gives, for example, "DRIVER={d};SERVER=host;PORT=1433;DATABASE=db;UID=u;PWD=p" followed by
    // the SQL Server extras.
    spec.odbc_connection_string = parts.join(';');
    return spec;
}

} // namespace quil
