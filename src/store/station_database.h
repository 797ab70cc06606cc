#pragma once

#include "store/database.h"

#include <memory>

namespace quil {

// Opens the station's database as the terminal needs it, never creating one: an
// embedded file must already be a database and hold the tables (SQLite would
// otherwise create a missing file, or write into one that is no database yet).
// Throws Error when it cannot.
std::unique_ptr<Database> open_station_database(const ConnectionParameters& parameters);

// The first half of that: throws Error when the connection is to an embedded file
// that is missing or no SQLite database, before anything opens it.
void require_database_file(const ConnectionParameters& parameters);

} // namespace quil
