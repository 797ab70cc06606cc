/*
 * Makes a SQLite file holding one notes table through the raw C API; a failed open is ignored, and
 * the handle is closed either way.
 */
#include "foreign_database.h"

#include <QFile>
#include <sqlite3.h>

namespace quil::test {

void create_foreign_database(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK)
        sqlite3_exec(db, "CREATE TABLE notes (note TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace quil::test
