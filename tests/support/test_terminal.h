#pragma once

#include "fixed_clock.h"
#include "scripted_ui.h"
#include "terminal/terminal.h"

#include <QTemporaryDir>
#include <memory>

namespace quil::test {

// A fresh database with the full schema in a temporary folder. The backend is the
// embedded file unless QUIL_TEST_ODBC holds an ODBC connection string of a scratch
// server database (QUIL_TEST_FLAVOUR: sqlserver or postgres), which is then emptied
// for each test (and rebuilt when a test changed its tables).
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    // A second connection to the same database (concurrency tests).
    std::unique_ptr<Database> connect() const;
    std::unique_ptr<Database> connect(const ConnectionParameters& parameters) const
    {
        return Database::open(parameters);
    }
    const ConnectionParameters& parameters() const { return parameters_; }

    // The server process behind a connection (PostgreSQL); 0 on the embedded file.
    static qint64 server_session(Database& db);
    // Breaks `victim`'s connection as a server restart does: the server ends the
    // session `session` (PostgreSQL) or the connection is closed under it (file).
    void break_connection(Database& victim, qint64 session) const;

    Database& db() { return *db_; }
    QString folder() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    ConnectionParameters parameters_;
    std::unique_ptr<Database> db_;
};

// A terminal over a fresh test database with a fixed clock and a scripted Ui;
// the working directory for spool files is the temporary folder.
class TestTerminal {
public:
    explicit TestTerminal(StationConfig station = default_station(), Settings settings = {});
    ~TestTerminal();

    static StationConfig default_station();

    // Runs a statement on the test database (fixture rows).
    void sql(const QString& statement, const QVariantList& params = {}) { database.db().exec(statement, params); }

    TestDatabase database;
    FixedClock clock;
    ScriptedUi ui;
    std::unique_ptr<Terminal> terminal;
    Terminal& t() { return *terminal; }

private:
    QString previous_directory_;
};

} // namespace quil::test
