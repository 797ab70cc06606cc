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

} // namespace quil
