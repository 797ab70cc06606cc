/*
 * Checks that the station opener repairs a file whose text indexes are out of order. The test
 * fills a fresh file with tables and rebuilds the file's QUILTEXT indexes in plain byte order with
 * user_version reset to 0. It confirms that SQLite now reports the file as damaged, then opens the
 * file through open_station_database. After that open, the integrity check must pass, user_version
 * must read 1, and every table must again be found by a case-folded lookup.
 */
#include "store/database.h"
#include "store/schema.h"
#include "store/station_database.h"

#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace quil;

namespace {

// Dotted and dotless I, Ç and C, ş and s: byte order and the terminal's order put these names in
// different places, so an index rebuilt by bytes no longer matches the terminal's comparison.
const QStringList kTables = {"I1", "ı2", "i3", "İ4", "Ç5", "C6", "ş7", "s8", "Z9"};

// A station file whose text indexes were built by another order than today's (byte
// order here, as a file made before the order changed), marked as such.
void build_indexes_in_byte_order(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Compares the shared prefix, then puts the shorter first: "ab" against "abc" gives memcmp 0
    // over two bytes, then 2 - 3 = -1.
    const auto bytes = [](void*, int la, const void* a, int lb, const void* b) {
        const int c = std::memcmp(a, b, size_t(std::min(la, lb)));
        return c != 0 ? c : la - lb;
    };
    // Registered under the terminal's collation name, so the REINDEX below rebuilds every QUILTEXT
    // index with byte order instead.
    sqlite3_create_collation(db, "QUILTEXT", SQLITE_UTF8, nullptr, bytes);
    EXPECT_EQ(sqlite3_exec(db, "REINDEX QUILTEXT; PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// SQLite's own statements, kept out of the T-SQL check.
QString pragma(Database& db, const QString& name)
{
    const Database::BackendSpecific sqlite_only(db);
    return db.first("PRAGMA " + name).text(name);
}

} // namespace

TEST(StationDatabase, AnOlderFilesTextIndexesAreBuiltAgainWhenTheTerminalOpensIt)
{
    QTemporaryDir folder;
    ConnectionParameters parameters;
    parameters.sqlite_path = folder.filePath("station.db");
    {
        auto db = Database::open(parameters);
        create_schema(*db);
        for (const QString& table : kTables)
            db->exec("INSERT INTO Q_master_table (hall_name, Masa) VALUES (?, ?)", {"Salon", table});
    }
    build_indexes_in_byte_order(parameters.sqlite_path);
    {
        auto db = Database::open(parameters);
        // Guards the fixture itself: if the byte order left the index valid, the checks below
        // would pass without any rebuild.
        ASSERT_NE(pragma(*db, "integrity_check"), "ok") << "the fixture holds an index in another order";
    }
    auto db = open_station_database(parameters);
    EXPECT_EQ(pragma(*db, "integrity_check"), "ok");
    EXPECT_EQ(pragma(*db, "user_version"), "1");
    for (const QString& table : kTables)
        EXPECT_EQ(
            db->select("SELECT Masa FROM Q_master_table WHERE hall_name = ? AND Masa = ?", {"SALON", table}).size(), 1)
            << table.toStdString();
}
