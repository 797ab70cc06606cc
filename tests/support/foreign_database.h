#pragma once

#include <QString>

namespace quil::test {

// A valid SQLite file of another program (one table, `notes`), made without the
// terminal's connection, so still in SQLite's own journal mode.
void create_foreign_database(const QString& path);

} // namespace quil::test
