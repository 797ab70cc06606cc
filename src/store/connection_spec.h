#pragma once

#include "store/database.h"

#include <QString>

namespace quil {

struct Settings;
struct StationConfig;

// The connection of this station: quil.conf's values with POS.INI's Server
// (when not empty) and DataBase applied.
ConnectionSpec connection_spec(const Settings& settings, const StationConfig& station,
                               const QString& working_directory);

} // namespace quil
