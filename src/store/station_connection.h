#pragma once

#include "store/database.h"

#include <QString>

namespace quil {

struct Settings;
struct StationConfig;

// The connection of this station: quil.conf's values with POS.INI's Server
// (when not empty) and DataBase applied.
ConnectionParameters station_connection(const Settings& settings, const StationConfig& station,
                                        const QString& working_directory);

// An ODBC connection string given to a tool, with the password from
// QUIL_DB_PASSWORD added when it is set (a password never goes on a command line).
QString with_environment_password(const QString& odbc_connection_string);

} // namespace quil
