#pragma once

#include "store/driver.h"

#include <QString>
#include <cstdint>

struct sqlite3;

namespace quil {

// A connection to an embedded database file through SQLite's own interface. The
// text collation is registered on it, and a statement that meets another
// connection's lock waits for it up to `busy_limit_ms` (0: not at all).
class SqliteConnection : public Connection {
public:
    // Opens (and creates) the file. Throws DriverError.
    SqliteConnection(const QString& path, int busy_limit_ms);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::unique_ptr<PreparedQuery> prepare(const QString& sql) override;
    Rows run_once(const QString& sql) override;
    // The file's transactions are statements (BEGIN IMMEDIATE), run by its dialect.
    void begin() override {}
    void commit() override {}
    void rollback() override {}
    bool dead() override { return false; }

private:
    sqlite3* db_ = nullptr;
    std::intptr_t busy_limit_ms_;
};

// The error of the last call on `db` that returned `code`.
DriverError sqlite_error(sqlite3* db, int code, const QString& doing);

} // namespace quil
