#pragma once

#include "store/database.h"

#include <QString>

namespace quil {

// quil-load writes made-up orders, bills and cash desk lines. It writes them only
// into a database it created itself (marked by a table of its own) or one that
// holds no bills, so that a restaurant's database is never touched.

// Empty when quil-load may write into the database; else why not.
QString refusal_to_load(Database& db);

// The password keyword (PWD, PASSWORD, PASSWD, in any case) an ODBC connection
// string names, as written there; empty when it names none.
QString password_keyword(const QString& odbc_connection_string);

// Marks a database quil-load has just created (once).
void mark_as_load_database(Database& db);

} // namespace quil
