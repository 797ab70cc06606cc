/*
 * Inspects a file without writing to it. is_sqlite_file compares the file's first 16 bytes with
 * the SQLite header. missing_tables_in_file starts from every schema table except
 * kOutageActionsTable and strikes each name that sqlite_master lists, ignoring case.
 */
#include "store/database_file.h"

#include "store/schema.h"

#include <QFile>
#include <sqlite3.h>

namespace quil {

bool is_sqlite_file(const QString& path)
{
    // The explicit length keeps the trailing NUL, giving 16 bytes; a shorter file reads fewer
    // bytes and fails the compare.
    static const QByteArray kHeader("SQLite format 3\0", 16);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kHeader.size()) == kHeader;
}

QStringList missing_tables_in_file(const QString& path)
{
    QStringList missing;
    for (const TableDef& table : schema_tables())
        if (table.name != kOutageActionsTable)
            missing << table.name;
    if (!is_sqlite_file(path))
        return missing;
    sqlite3* db = nullptr;
    sqlite3_stmt* tables = nullptr;
    // When the open or the query fails, the full starting list comes back.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables, nullptr) ==
            SQLITE_OK) {
        while (sqlite3_step(tables) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
            missing.removeIf([&name](const QString& table) { return table.compare(name, Qt::CaseInsensitive) == 0; });
        }
    }
    sqlite3_finalize(tables);
    sqlite3_close(db);
    return missing;
}

} // namespace quil
