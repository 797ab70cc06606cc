#pragma once

#include <QStringList>

namespace quil {

class Database;

// What a shared database lacks for the terminal, one line per problem; empty when
// it has everything. None of these writes to the database: the text probe runs in
// a transaction that is rolled back. A server that is lost or stops answering ends
// each of them with ConnectionLost, never with a problem line.

// Every table, view and column the terminal's statements name is there, with a type
// and a size that hold the terminal's values (a day held as text only where the
// terminal binds days as texts).
QStringList check_schema(Database& db);

// Every index of the terminal's schema is there: an index of the table whose key
// begins with the same columns (unique where the terminal's is), whatever its name.
// A missing unique index comes with the keys stored more than once, which stop it
// being made.
QStringList check_indexes(Database& db);

// Text comparison as the terminal relies on: trailing blanks and case ignored.
QStringList check_text_comparison(Database& db);

// No enabled trigger on the tables whose numbers are drawn with OUTPUT (SQL Server only).
QStringList check_triggers(Database& db);

// The line-code counter row is there (bill numbers need only their column).
QStringList check_counters(Database& db);

} // namespace quil
