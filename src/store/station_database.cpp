#include "store/station_database.h"

#include "core/error.h"
#include "store/database_file.h"
#include "store/text_collation.h"

namespace quil {

namespace {

// Indexes on texts built with an older order of the text collation would lead
// lookups past rows that are there; they are built again once.
void rebuild_text_indexes_if_older(Database& db)
{
    const Database::BackendSpecific pragmas(db);
    if (db.first(QStringLiteral("PRAGMA user_version")).number("user_version") >= kTextCollationVersion)
        return;
    db.exec(QStringLiteral("REINDEX %1").arg(QLatin1String(kTextCollation)));
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kTextCollationVersion));
}

} // namespace

void require_database_file(const ConnectionParameters& parameters)
{
    if (parameters.backend == Backend::Sqlite && !is_sqlite_file(parameters.sqlite_path))
        throw Error(QStringLiteral("%1 is no database file").arg(parameters.sqlite_path));
}

std::unique_ptr<Database> open_station_database(const ConnectionParameters& parameters)
{
    require_database_file(parameters);
    if (parameters.backend != Backend::Sqlite)
        return Database::open(parameters);
    // Looked at before it is opened, which switches it to WAL mode: a refused file
    // is left as it was.
    const QStringList missing = missing_tables_in_file(parameters.sqlite_path);
    if (!missing.isEmpty())
        throw Error(
            QStringLiteral("%1 lacks the tables %2").arg(parameters.sqlite_path, missing.join(QStringLiteral(", "))));
    std::unique_ptr<Database> db = Database::open(parameters);
    rebuild_text_indexes_if_older(*db);
    return db;
}

} // namespace quil
