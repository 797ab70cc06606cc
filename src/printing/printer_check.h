#pragma once

#include <QStringList>

namespace quil {

class Database;
struct Settings;
struct StationConfig;

// The printer paths named by the halls (bill and fiscal printers), the department
// routing rows and POS.INI's food-ticket printer that reach no printer through
// quil.conf: one line per naming. Nothing is printed: a network printer is only
// connected to (within the printer timeout), a device or file only looked at.
QStringList check_printers(Database& db, const Settings& settings, const StationConfig& station);

} // namespace quil
