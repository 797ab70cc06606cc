#pragma once

#include "store/row.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace quil {

class Dialect;

enum class Backend {
    Sqlite,
    SqlServer,
    Postgres
};

// What is needed to open the one connection of a process.
struct ConnectionSpec {
    Backend backend = Backend::Sqlite;
    QString sqlite_path;            // Sqlite
    QString odbc_connection_string; // SqlServer, Postgres; holds the password: never log it
    int login_timeout_seconds = 5;
};

// The terminal's database connection. Every value reaches SQL as a bound
// parameter ("?" in the statement text), never pasted into it.
class Database {
public:
    // Throws Error when the connection cannot be made.
    static std::unique_ptr<Database> open(const ConnectionSpec& spec);
    // A database that runs nothing: it keeps the statements it is given, as
    // `backend`'s dialect words them, and answers every query with no rows.
    static std::unique_ptr<Database> statements_only(Backend backend);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Rows select(const QString& sql, const QVariantList& params = {});
    // The first row, or an empty Row when there is none.
    Row first(const QString& sql, const QVariantList& params = {});
    // Runs a statement that changes rows; returns the number of rows affected.
    int exec(const QString& sql, const QVariantList& params = {});

    // Runs `work` in one transaction: all of it is stored, or nothing when it
    // throws (the exception goes on). Nested calls join the outer transaction.
    // On SQLite it starts with BEGIN IMMEDIATE, so a read followed by a write
    // never fails on a lock taken meanwhile by another connection.
    void transaction(const std::function<void()>& work);
    bool in_transaction() const { return transaction_depth_ > 0; }

    // Runs `work` in a transaction that is always rolled back (the exception of
    // `work` goes on): for probes that must leave nothing behind. Not inside
    // another transaction.
    void rolled_back(const std::function<void()>& work);

    // Marks the statements run while it lives as worded for this backend alone
    // (pragmas, catalogue queries, schema), as against the terminal's statements,
    // which every backend runs alike. The statement log keeps the two apart.
    class BackendSpecific {
    public:
        explicit BackendSpecific(Database& db) : db_(db) { ++db_.backend_specific_; }
        ~BackendSpecific() { --db_.backend_specific_; }
        BackendSpecific(const BackendSpecific&) = delete;
        BackendSpecific& operator=(const BackendSpecific&) = delete;

    private:
        Database& db_;
    };

    // Atomic counters: the next line code (Q_SETUP.SILME_NO + 1, stored) and the
    // next bill number (highest Q_adisyon.adisyon + 1, inserted).
    qint64 next_line_code();
    qint64 next_bill_number();

    Backend backend() const { return backend_; }
    const Dialect& dialect() const { return *dialect_; }
    QSqlDatabase handle() const;
    // Statements run since the connection opened (benchmarks count them).
    quint64 statement_count() const { return statements_; }
    // What a statements_only database was given, in order.
    const QStringList& statements_given() const { return given_; }

private:
    Database(QString connection_name, Backend backend);
    void begin();
    void rollback_quietly();
    // Prepares, binds and runs one statement; throws Error when it fails.
    QSqlQuery run(const QString& sql, const QVariantList& params, bool forward_only);

    QString connection_name_;
    Backend backend_;
    std::unique_ptr<Dialect> dialect_;
    int transaction_depth_ = 0;
    quint64 statements_ = 0;
    int backend_specific_ = 0;
    bool statements_only_ = false;
    QStringList given_;
};

} // namespace quil
