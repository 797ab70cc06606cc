#pragma once

#include "store/batch_plans.h"
#include "store/row.h"
#include "store/statement_cache.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace quil {

class Connection;
class Dialect;
class DriverError;
class PreparedQuery;
class StatementWatchdog;

// One statement of a batch and the values bound to its "?" markers.
struct Statement {
    QString sql;
    QVariantList params;
    bool backend_specific = false; // worded for this backend alone (see BackendSpecific)
};

enum class Backend {
    Sqlite,
    SqlServer,
    Postgres
};

// What is needed to open the one connection of a process.
struct ConnectionParameters {
    Backend backend = Backend::Sqlite;
    QString sqlite_path;            // Sqlite
    QString odbc_connection_string; // SqlServer, Postgres; holds the password: never log it
    int login_timeout_seconds = 5;
    int query_timeout_seconds = 10; // every statement, and the embedded file's busy wait
};

// The terminal's database connection. Every value reaches SQL as a bound
// parameter ("?" in the statement text), never pasted into it.
//
// A statement that finds the connection gone (server restarted, network down, no
// answer within the query timeout) throws ConnectionLost; the transaction that was
// running is lost whole, and the next statement opens a new connection first.
class Database {
public:
    // Throws Error when the connection cannot be made.
    static std::unique_ptr<Database> open(const ConnectionParameters& parameters);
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

    // Runs statements one after the other and returns each one's rows (none for a
    // statement that changes rows). Where the backend allows it they reach the
    // server together, in one round trip: statements whose values do not depend on
    // each other's answers. A failing statement fails the batch and its transaction;
    // the statements after it do not run. Outside a transaction the batch is a
    // transaction of its own (a deadlock's victim runs once more), and one that only
    // reads runs again on a new connection when it finds the connection lost.
    QList<Rows> batch(const QList<Statement>& statements);
    // Whether a batch reaches the server in one request. Where it does not, an
    // action keeps a write that was a transaction of its own apart from the reads
    // after it, which a batch would join into one transaction.
    bool sends_batches_together() const;

    // Runs `work` in one transaction: all of it is stored, or nothing when it
    // throws (the exception goes on). Nested calls join the outer transaction.
    // On SQLite it starts with BEGIN IMMEDIATE, so a read followed by a write
    // never fails on a lock taken meanwhile by another connection. A connection
    // found lost at the first statement is reopened and `work` runs once more:
    // nothing of it had reached the server. A transaction the server chose as a
    // deadlock's victim (and rolled back) runs once more; a second one is an error.
    void transaction(const std::function<void()>& work);
    bool in_transaction() const { return transaction_depth_ > 0; }

    // What is bound into a date column (`today`, `kurdate`) for a day written
    // dd.MM.yyyy, as this backend stores it.
    QVariant date_value(const QString& day) const;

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
    // The statement next_line_code runs, for a batch: its one row holds the code as
    // SILME_NO. Inside a transaction.
    Statement line_code_statement() const;
    qint64 next_bill_number();

    // Runs a text once, unprepared, as a request of its own (session settings that
    // would last only as long as a prepared statement), and returns the rows of its
    // first result with columns.
    Rows run_unprepared(const QString& sql);

    Backend backend() const { return parameters_.backend; }
    const ConnectionParameters& parameters() const { return parameters_; }
    int query_timeout_seconds() const { return parameters_.query_timeout_seconds; }
    const Dialect& dialect() const { return *dialect_; }
    // Statements run since the connection opened (benchmarks count them).
    quint64 statement_count() const { return statements_; }
    // What a statements_only database was given, in order.
    const QStringList& statements_given() const { return given_; }

    // False from a lost connection until a new one is open.
    bool reachable() const { return !lost_; }
    // Called with each statement's text before it runs (tests break the
    // connection between two statements of an action).
    void set_statement_hook(std::function<void(const QString&)> hook) { statement_hook_ = std::move(hook); }
    const std::function<void(const QString&)>& statement_hook() const { return statement_hook_; }
    // Closes the connection as a lost one: the next statement opens a new one.
    void drop_connection();
    // While held, every statement fails at once as out of reach, without asking the
    // server: a terminal that takes orders offline asks it only when it can write
    // them first.
    void hold(bool held) { held_ = held; }

private:
    explicit Database(const ConnectionParameters& parameters);
    // Opens the engine's connection; throws Error when it cannot be made.
    void connect();
    // Reopens a lost connection, at most twice a second after a failed try; throws
    // ConnectionLost while the server stays out of reach.
    void reconnect_if_lost();
    enum class Access {
        Read,  // changes nothing: outside a transaction it may run again on a new connection
        Write, // runs once
    };
    // Binds and runs one statement, prepared on its first run; throws Error when it
    // fails. The caller reads the result and finishes the query. A read outside a
    // transaction that finds the connection lost runs again on a new one.
    PreparedQuery& run(const QString& sql, const QVariantList& params, Access access);
    PreparedQuery& run_once(const QString& sql, const QVariantList& params);
    // The rows of a statement's run (none for one that changes rows and answers
    // nothing); the run ends.
    Rows answer(PreparedQuery& query, const QString& sql);
    // Prepares (once), binds and runs a text of `statements` statements.
    PreparedQuery& execute(const QString& sql, const QVariantList& params, int statements);
    // Runs one engine call under the statement time limit; a failure becomes fail()'s error.
    void watched(const QString& sql, const std::function<void()>& call);
    // A batch as one statement text with the values of all its markers.
    QList<Rows> run_together(const QList<Statement>& statements);
    // A batch one statement at a time.
    QList<Rows> run_singly(const QList<Statement>& statements);
    // A batch of more values than one request carries: requests of whole statements,
    // in one transaction.
    QList<Rows> run_in_requests(const QList<Statement>& statements);
    void run_transaction(const std::function<void()>& work);
    void begin();
    void commit();
    void rollback_quietly();
    // A step of the transaction kept by the driver (begin, commit, rollback). Its
    // failure leaves the connection's transaction unknown: the connection is closed
    // and the next statement opens a new one.
    void transaction_step(const QString& doing, void (Dialect::*step)(Database&, Connection&) const);
    // Marks the connection to be opened anew before the next statement.
    void lose_connection();
    enum class Failure {
        Refused,  // the engine reported an error
        TimedOut, // the statement watchdog ended it
    };
    // The error of a failed statement: NoAnswer when it timed out, ConnectionLost (and
    // the connection marked lost) when the connection is gone, else Error.
    [[noreturn]] void fail(const DriverError& error, const QString& sql, Failure failure);

    ConnectionParameters parameters_;
    std::unique_ptr<Connection> connection_;
    StatementCache prepared_;
    BatchPlans batch_plans_;
    std::unique_ptr<Dialect> dialect_;
    std::unique_ptr<StatementWatchdog> watchdog_; // server backends
    std::function<void(const QString&)> statement_hook_;
    bool lost_ = false;
    bool held_ = false;
    qint64 next_reconnect_ms_ = 0; // steady clock, after a failed reconnect
    int transaction_depth_ = 0;
    quint64 transaction_statements_ = 0; // statements done in the open transaction
    quint64 statements_ = 0;
    int backend_specific_ = 0;
    bool statements_only_ = false;
    QStringList given_;
    std::unique_ptr<PreparedQuery> no_rows_; // what a statements_only database answers
};

} // namespace quil
