#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quil {

QString settings_path()
{
    const QString from_env = qEnvironmentVariable("QUIL_CONF");
    if (!from_env.isEmpty())
        return from_env;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quil.conf"));
    // An installed terminal keeps it with the system's configuration.
    const QString installed = QStringLiteral(QUIL_SYSCONFDIR "/quil/quil.conf");
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

Settings load_settings(const QString& path)
{
    Settings s;
    if (!QFileInfo::exists(path))
        return s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("connection"));
    s.backend = ini.value("backend", s.backend).toString();
    s.flavour = ini.value("flavour", s.flavour).toString();
    s.dsn = ini.value("dsn", s.dsn).toString();
    s.driver = ini.value("driver", s.driver).toString();
    s.server = ini.value("server", s.server).toString();
    s.port = ini.value("port", s.port).toInt();
    s.user = ini.value("user", s.user).toString();
    s.password = ini.value("password", s.password).toString();
    s.password_env = ini.value("password_env", s.password_env).toString();
    s.login_timeout = ini.value("login_timeout", s.login_timeout).toInt();
    s.query_timeout = ini.value("query_timeout", s.query_timeout).toInt();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("printing"));
    s.codepage = ini.value("codepage", s.codepage).toString();
    s.printer_timeout = ini.value("timeout", s.printer_timeout).toInt();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("printers"));
    for (const QString& key : ini.childKeys())
        s.printer_aliases.insert(key, ini.value(key).toString());
    ini.endGroup();
    ini.beginGroup(QStringLiteral("screen"));
    s.extended_buttons = ini.value("extended_buttons", s.extended_buttons).toBool();
    ini.endGroup();
    return s;
}

namespace {

// The keys of each group; an empty list takes any key ([printers] names printers).
const QMap<QString, QStringList>& known_keys()
{
    static const QMap<QString, QStringList> keys = {
        {QStringLiteral("connection"),
         {"backend", "flavour", "dsn", "driver", "server", "port", "user", "password", "password_env",
          "login_timeout", "query_timeout"}},
        {QStringLiteral("printing"), {"codepage", "timeout"}},
        {QStringLiteral("printers"), {}},
        {QStringLiteral("screen"), {"extended_buttons"}},
    };
    return keys;
}

// A key as the file shows it: "[connection] backend".
QString shown_key(const QString& key)
{
    const QString group = key.section('/', 0, -2);
    const QString name = key.section('/', -1);
    return group.isEmpty() ? name : QStringLiteral("[%1] %2").arg(group, name);
}

} // namespace

SettingsProblems check_settings(const QString& path)
{
    SettingsProblems problems;
    if (!QFileInfo::exists(path))
        return problems;
    const QSettings ini(path, QSettings::IniFormat);
    const std::pair<QString, QStringList> choices[] = {
        {QStringLiteral("connection/backend"), {"embedded", "odbc"}},
        {QStringLiteral("connection/flavour"), {"sqlserver", "postgres"}},
    };
    for (const auto& [key, accepted] : choices) {
        const QString value = ini.value(key).toString();
        if (ini.contains(key) && !accepted.contains(value))
            problems.errors << QStringLiteral("%1: %2=%3 is not valid; accepted values: %4")
                                   .arg(path, shown_key(key), value, accepted.join(QStringLiteral(", ")));
    }
    for (const QString& key : ini.allKeys()) {
        const auto known = known_keys().constFind(key.section('/', 0, -2));
        if (known == known_keys().constEnd() || !(known->isEmpty() || known->contains(key.section('/', -1))))
            problems.warnings << QStringLiteral("%1: unknown key %2 ignored").arg(path, shown_key(key));
    }
    return problems;
}

} // namespace quil
