#pragma once

#include "store/driver.h"

#include <QString>
#include <sqltypes.h>

namespace quil {

// What the driver said of the failed call on `handle` (of kind `type`).
Diagnostics odbc_diagnostics(SQLSMALLINT type, SQLHANDLE handle);
// The error of a failed call on `handle`, `doing` what.
DriverError odbc_error(SQLSMALLINT type, SQLHANDLE handle, const QString& doing);

// How an ODBC connection is made and how its statements go.
struct OdbcOptions {
    QString connection_string; // holds the password: it appears in no error
    int login_timeout_seconds = 5;
    int statement_limit_seconds = 0; // each statement's time limit on the server; 0: none
    // The SQL type texts are bound as: the columns' own where the server converts
    // a national text into them silently (SQL_VARCHAR, so that a character the
    // database's code page lacks fails instead of being stored as "?").
    SQLSMALLINT text_type = 0;
};

// A connection to a database server through the ODBC 3 interface of the driver
// manager. Its statements are prepared once and keep their time limit on the server.
class OdbcConnection : public Connection {
public:
    // Throws DriverError.
    explicit OdbcConnection(const OdbcOptions& options);
    ~OdbcConnection() override;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    std::unique_ptr<PreparedQuery> prepare(const QString& sql) override;
    Rows run_once(const QString& sql) override;
    // Manual commit for the transaction; commit and rollback end it and go back
    // to committing every statement.
    void begin() override;
    void commit() override;
    void rollback() override;
    bool dead() override;

private:
    void set_autocommit(bool on, const QString& doing);
    void end_transaction(SQLSMALLINT completion, const QString& doing);

    SQLHENV environment_ = nullptr;
    SQLHDBC connection_ = nullptr;
    int statement_limit_seconds_;
    SQLSMALLINT text_type_;
};

} // namespace quil
