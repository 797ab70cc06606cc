#pragma once

#include "store/database.h"

#include <QString>

namespace quil {

// quil-load writes made-up orders, bills and cash desk lines. It writes them only
// into a database it created itself (marked by a table of its own) or one that
// holds no bills, so that a restaurant's database is never touched.

// Empty when quil-load may write into the database; else why not.
QString refusal_to_load(Database& db);

// Marks a database quil-load has just created (once).
void mark_as_load_database(Database& db);

} // namespace quil
