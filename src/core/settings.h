#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace quil {

// What POS.INI does not hold: quil.conf (INI), found through QUIL_CONF or beside
// the executable. Missing file or keys give the defaults below.
struct Settings {
    // [connection]
    QString backend = QStringLiteral("embedded");  // embedded | odbc
    QString flavour = QStringLiteral("sqlserver"); // odbc server kind: sqlserver | postgres
    // An ODBC data source of odbc.ini; when set it stands for driver, server and port.
    QString dsn;
    QString driver = QStringLiteral("FreeTDS");
    QString server = QStringLiteral("localhost"); // POS.INI's Server overrides it
    int port = 1433;
    QString user = QStringLiteral("zarn");
    QString password; // never logged or shown
    QString password_env = QStringLiteral("QUIL_DB_PASSWORD");
    int login_timeout = 5;  // seconds
    int query_timeout = 10; // seconds, every statement
    // [printing]
    QString codepage = QStringLiteral("windows-1254");
    int printer_timeout = 3; // seconds, network printers
    // [printers]: a printer name stored in the database = a Linux printer path
    QMap<QString, QString> printer_aliases;
    // [screen]
    bool extended_buttons = false;
    // [outage] orders: while the database server is out of reach, orders are taken into
    // the station's order book and written when it answers again. Unset: on for a
    // database server, off for the embedded file (which has no outage).
    std::optional<bool> outage_orders;
};

// QUIL_CONF, else quil.conf beside the executable, else the installed one
// (/etc/quil/quil.conf).
QString settings_path();
Settings load_settings(const QString& path);

// What is wrong in a quil.conf: an error (a value outside its accepted values)
// stops the start; a warning (an unknown group or key) only goes to the error log.
struct SettingsProblems {
    QStringList errors;
    QStringList warnings;
};
SettingsProblems check_settings(const QString& path);

} // namespace quil
