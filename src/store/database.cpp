#include "store/database.h"

#include "core/error.h"
#include "store/dialects.h"
#include "store/driver_options.h"
#include "store/failures.h"
#include "store/null_parameters.h"
#include "store/odbc_connection.h"
#include "store/sqlite_connection.h"
#include "store/statement_log.h"
#include "store/statement_watchdog.h"

#include <QDateTime>
#include <algorithm>
#include <mutex>

namespace quil {

namespace {

// The statements of the shared database write an empty text as '' (the cash desk
// tests columns against ''), never as NULL: a null QString is bound as an empty one.
// A real NULL is asked for with an invalid QVariant.
QVariantList bound_values(const QVariantList& params)
{
    QVariantList values = params;
    for (QVariant& value : values)
        if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
            value = QVariant(QStringLiteral(""));
    return values;
}

// A server that refused a new connection is asked again after this pause.
constexpr std::chrono::milliseconds kReconnectPause{500};
// The server's own time limit comes a second before the watchdog's, which ends
// what the server cannot (a live server keeps the connection).
constexpr int kServerLimitAhead = 1;

// What a statements_only database answers: nothing.
class NoRows : public PreparedQuery {
public:
    void execute(const QVariantList&) override {}
    bool returns_rows() override { return false; }
    Rows read_rows() override { return {}; }
    int rows_affected() override { return 0; }
    bool next_result() override { return false; }
    void finish() override {}
};

// Rethrows the exception being handled, with what the dialect says of the value
// that made the statement fail, when it says something.
[[noreturn]] void rethrow_naming_value(const Dialect& dialect, const NullsInText& statement)
{
    try {
        throw;
    } catch (const Error& e) {
        const QString detail = dialect.refused_value_detail(e.message(), statement.sql, statement.params);
        if (detail.isEmpty())
            throw;
        throw Error(e.message() + detail);
    }
}

} // namespace

Database::Database(const ConnectionParameters& parameters)
    : parameters_(parameters), dialect_(make_dialect(parameters.backend))
{
    // A query timeout of 0 or less sets no limit.
    if (parameters.backend != Backend::Sqlite && parameters.query_timeout_seconds > 0)
        watchdog_ = std::make_unique<StatementWatchdog>(std::chrono::seconds(parameters.query_timeout_seconds));
}

Database::~Database()
{
    prepared_.clear(); // the statements go before their connection
}

std::unique_ptr<Database> Database::open(const ConnectionParameters& parameters)
{
    std::unique_ptr<Database> database(new Database(parameters));
    database->connect();
    return database;
}

std::unique_ptr<Database> Database::statements_only(Backend backend)
{
    ConnectionParameters parameters;
    parameters.backend = backend;
    std::unique_ptr<Database> database(new Database(parameters));
    database->statements_only_ = true;
    database->no_rows_ = std::make_unique<NoRows>();
    return database;
}

void Database::connect()
{
    const int limit = parameters_.query_timeout_seconds;
    // The sockets the driver opens are the ones the watchdog shuts down; no other
    // connection opens meanwhile, so that they are told apart.
    static std::mutex opening;
    std::lock_guard lock(opening);
    const ConnectionSockets before = ConnectionSockets::open_now();
    try {
        if (parameters_.backend == Backend::Sqlite)
            connection_ = std::make_unique<SqliteConnection>(parameters_.sqlite_path, std::max(0, limit) * 1000);
        else
            connection_ = std::make_unique<OdbcConnection>(
                OdbcOptions{with_driver_options(parameters_), parameters_.login_timeout_seconds,
                            limit > 0 ? std::max(1, limit - kServerLimitAhead) : 0, dialect_->text_parameter_type()});
    } catch (const DriverError& e) {
        // The driver's words never quote the connection string, which holds the password.
        throw Error(QStringLiteral("Cannot connect to the database: %1").arg(e.message()));
    }
    if (watchdog_)
        watchdog_->watch(ConnectionSockets::opened_between(before, ConnectionSockets::open_now()));
    const BackendSpecific pragmas(*this);
    dialect_->prepare(*this);
}

void Database::lose_connection()
{
    lost_ = true;
    prepared_.clear();
    batch_plans_.clear();
    // A server that stopped answering is not waited for while the connection closes.
    if (watchdog_)
        watchdog_->cut();
    connection_.reset();
    dialect_->connection_closed();
}

void Database::drop_connection() { lose_connection(); }

void Database::reconnect_if_lost()
{
    if (held_)
        throw out_of_reach();
    if (!lost_)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now < next_reconnect_ms_)
        throw out_of_reach();
    lost_ = false; // the new connection's set-up statements run on it
    try {
        connect();
    } catch (const Error& e) {
        lose_connection();
        next_reconnect_ms_ = now + kReconnectPause.count();
        throw out_of_reach(e.message());
    }
}

QVariant Database::date_value(const QString& day) const { return dialect_->date_value(day); }

void Database::watched(const QString& sql, const std::function<void()>& call)
{
    if (watchdog_)
        watchdog_->start();
    try {
        call();
    } catch (const DriverError& e) {
        const bool timed_out = watchdog_ && watchdog_->end();
        fail(e, sql, timed_out ? Failure::TimedOut : Failure::Refused);
    }
    if (watchdog_ && watchdog_->end())
        lose_connection(); // the answer came as the watchdog cut the connection
}

PreparedQuery& Database::run(const QString& sql, const QVariantList& params, Access access)
{
    try {
        return run_once(sql, params);
    } catch (const NoAnswer&) {
        throw;
    } catch (const ConnectionLost&) {
        // A read outside a transaction changed nothing: it runs again on a new
        // connection, so that the first touch after a server restart works.
        if (access == Access::Write || transaction_depth_ > 0)
            throw;
        return run_once(sql, params);
    }
}

PreparedQuery& Database::run_once(const QString& sql, const QVariantList& params)
{
    log_statement(parameters_.backend, backend_specific_ > 0, sql);
    if (statements_only_) {
        given_.append(sql);
        return *no_rows_;
    }
    reconnect_if_lost();
    if (statement_hook_)
        statement_hook_(sql);
    return execute(sql, params, 1);
}

PreparedQuery& Database::execute(const QString& sql, const QVariantList& params, int statements)
{
    if (lost_) // closed since the statement began (tests break it in between)
        throw out_of_reach();
    const NullsInText statement =
        dialect_->nulls_in_text() ? with_nulls_in_text(sql, params) : NullsInText{sql, params};
    PreparedQuery* prepared = prepared_.find(statement.sql);
    if (!prepared) {
        std::unique_ptr<PreparedQuery> fresh;
        watched(statement.sql, [&] { fresh = connection_->prepare(statement.sql); });
        prepared = &prepared_.keep(statement.sql, std::move(fresh));
    }
    statements_ += quint64(statements);
    try {
        watched(statement.sql, [&] { prepared->execute(bound_values(statement.params)); });
    } catch (...) {
        // A failed statement is prepared anew on its next run.
        if (!lost_)
            prepared_.forget(statement.sql);
        rethrow_naming_value(*dialect_, statement);
    }
    ++transaction_statements_;
    return *prepared;
}

void Database::fail(const DriverError& error, const QString& sql, Failure failure)
{
    const QString no_answer =
        QStringLiteral("The database did not answer within %1 s").arg(parameters_.query_timeout_seconds);
    const QString described = error.message().trimmed() + QStringLiteral(" [") + sql.simplified() + ']';
    if (failure == Failure::TimedOut) {
        lose_connection();
        throw NoAnswer(no_answer + QStringLiteral(" [") + sql.simplified() + ']');
    }
    const FailureKind kind = classify_failure(parameters_.backend, error.diagnostics());
    if (kind == FailureKind::ConnectionLost || (connection_ && connection_->dead())) {
        lose_connection();
        throw out_of_reach(described);
    }
    switch (kind) {
    case FailureKind::TimedOut:
        // The transaction the statement was part of is not known to be whole.
        if (transaction_depth_ > 0)
            lose_connection();
        throw NoAnswer(no_answer + QStringLiteral(": ") + described);
    case FailureKind::Deadlocked:
        // Rolled back by the server; what the driver holds of it is not trusted:
        // the transaction runs again on a new connection.
        lose_connection();
        throw Deadlocked(described);
    case FailureKind::StateUnknown:
        lose_connection();
        throw Error(described + dialect_->failure_detail(error));
    case FailureKind::ConnectionLost:
    case FailureKind::Plain:
        break;
    }
    throw Error(described + dialect_->failure_detail(error));
}

Rows Database::answer(PreparedQuery& query, const QString& sql)
{
    if (statements_only_)
        return {};
    Rows rows;
    watched(sql, [&] {
        // A text whose first statements answer nothing (SET, DECLARE) answers
        // with the first result that has columns.
        bool answers = query.returns_rows();
        while (!answers && query.next_result())
            answers = query.returns_rows();
        if (answers)
            rows = query.read_rows();
        query.finish();
    });
    return rows;
}

Rows Database::select(const QString& sql, const QVariantList& params)
{
    return answer(run(sql, params, Access::Read), sql);
}

Row Database::first(const QString& sql, const QVariantList& params)
{
    Rows rows = select(sql, params);
    return rows.isEmpty() ? Row() : rows.first();
}

int Database::exec(const QString& sql, const QVariantList& params)
{
    PreparedQuery& query = run(sql, params, Access::Write);
    if (statements_only_)
        return 0;
    int affected = 0;
    watched(sql, [&] {
        affected = query.rows_affected();
        query.finish();
    });
    return affected;
}

Rows Database::run_unprepared(const QString& sql)
{
    const BackendSpecific session(*this);
    log_statement(parameters_.backend, true, sql);
    if (statements_only_) {
        given_.append(sql);
        return {};
    }
    reconnect_if_lost();
    ++statements_;
    Rows rows;
    watched(sql, [&] { rows = connection_->run_once(sql); });
    return rows;
}

} // namespace quil
