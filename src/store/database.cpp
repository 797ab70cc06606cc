#include "store/database.h"

#include "core/error.h"
#include "store/dialects.h"
#include "store/driver_options.h"
#include "store/null_parameters.h"
#include "store/statement_log.h"
#include "store/statement_watchdog.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <mutex>

namespace quil {

namespace {

QString describe(const QSqlError& error, const QString& sql)
{
    return error.text().trimmed() + QStringLiteral(" [") + sql.simplified() + ']';
}

// The statements of the shared database write an empty text as '' (the cash desk
// tests columns against ''), never as NULL: a null QString is bound as an empty one.
// A real NULL is asked for with an invalid QVariant.
QVariant bound_value(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

const QString kOutOfReach = QStringLiteral("The database server is out of reach");
// A server that refused a new connection is asked again after this pause.
constexpr std::chrono::milliseconds kReconnectPause{500};
// The server's own time limit comes a second before the watchdog's, which ends
// what the server cannot (a live server keeps the connection).
constexpr int kServerLimitAhead = 1;

// A statement that only reads: run again after a lost connection, it changes nothing.
bool reads_only(const Statement& statement)
{
    return statement.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

// The server chose the transaction as a deadlock's victim and rolled it back.
class Deadlocked : public Error {
public:
    using Error::Error;
};

} // namespace

Database::Database(const ConnectionParameters& parameters)
    : parameters_(parameters),
      connection_name_(QStringLiteral("quil-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      dialect_(make_dialect(parameters.backend))
{
    // A query timeout of 0 or less sets no limit.
    if (parameters.backend != Backend::Sqlite && parameters.query_timeout_seconds > 0)
        watchdog_ = std::make_unique<StatementWatchdog>(std::chrono::seconds(parameters.query_timeout_seconds));
}

Database::~Database()
{
    prepared_.clear(); // the statements go before their connection
    {
        QSqlDatabase db = QSqlDatabase::database(connection_name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_name_);
}

std::unique_ptr<Database> Database::open(const ConnectionParameters& parameters)
{
    std::unique_ptr<Database> database(new Database(parameters));
    {
        QSqlDatabase db;
        if (parameters.backend == Backend::Sqlite) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), database->connection_name_);
            db.setDatabaseName(parameters.sqlite_path);
            db.setConnectOptions(
                QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(parameters.query_timeout_seconds * 1000));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), database->connection_name_);
            db.setDatabaseName(qt_odbc_database_name(with_driver_options(parameters)));
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                     .arg(parameters.login_timeout_seconds));
        }
    }
    database->connect();
    return database;
}

void Database::connect()
{
    QSqlDatabase db = handle();
    // The sockets the driver opens are the ones the watchdog shuts down; no other
    // connection opens meanwhile, so that they are told apart.
    static std::mutex opening;
    std::lock_guard lock(opening);
    const ConnectionSockets before = ConnectionSockets::open_now();
    if (!db.open())
        // The driver's text may quote the connection string; keep it out of errors.
        throw Error(QStringLiteral("Cannot connect to the database: %1")
                        .arg(db.lastError().databaseText().isEmpty() ? QStringLiteral("no answer")
                                                                     : db.lastError().databaseText()));
    if (watchdog_)
        watchdog_->watch(ConnectionSockets::opened_between(before, ConnectionSockets::open_now()));
    const BackendSpecific pragmas(*this);
    dialect_->prepare(*this);
}

void Database::reconnect_if_lost()
{
    if (!lost_)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now < next_reconnect_ms_)
        throw ConnectionLost(kOutOfReach);
    prepared_.clear();
    batch_plans_.clear();
    handle().close();
    lost_ = false; // the new connection's set-up statements run on it
    try {
        connect();
    } catch (const Error& e) {
        handle().close();
        lost_ = true;
        next_reconnect_ms_ = now + kReconnectPause.count();
        throw ConnectionLost(kOutOfReach + QStringLiteral(": ") + e.message());
    }
}

std::unique_ptr<Database> Database::statements_only(Backend backend)
{
    ConnectionParameters parameters;
    parameters.backend = backend;
    std::unique_ptr<Database> database(new Database(parameters));
    database->statements_only_ = true;
    return database;
}

QVariant Database::date_value(const QString& day) const { return dialect_->date_value(day); }

QSqlDatabase Database::handle() const { return QSqlDatabase::database(connection_name_, false); }

PreparedStatement& Database::run(const QString& sql, const QVariantList& params, Access access)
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

PreparedStatement& Database::run_once(const QString& sql, const QVariantList& params)
{
    log_statement(parameters_.backend, backend_specific_ > 0, sql);
    if (statements_only_) {
        given_.append(sql);
        return no_rows_.emplace();
    }
    reconnect_if_lost();
    if (statement_hook_)
        statement_hook_(sql);
    return execute(sql, params, 1);
}

PreparedStatement& Database::execute(const QString& sql, const QVariantList& params, int statements)
{
    const NullsInText statement =
        dialect_->nulls_in_text() ? with_nulls_in_text(sql, params) : NullsInText{sql, params};
    PreparedStatement* prepared = prepared_.find(statement.sql);
    if (!prepared) {
        QSqlQuery fresh(handle());
        fresh.setForwardOnly(true);
        if (!fresh.prepare(statement.sql))
            fail(fresh, statement.sql, Failure::Refused);
        // The statement keeps its time limit for every run.
        if (parameters_.query_timeout_seconds > 0)
            dialect_->limit_time(fresh, std::max(1, parameters_.query_timeout_seconds - kServerLimitAhead));
        prepared = &prepared_.keep(statement.sql, std::move(fresh));
    }
    QSqlQuery* query = &prepared->query;
    for (qsizetype i = 0; i < statement.params.size(); ++i)
        query->bindValue(int(i), bound_value(statement.params[i]));
    statements_ += quint64(statements);
    if (watchdog_)
        watchdog_->start();
    const bool done = query->exec();
    const bool timed_out = watchdog_ && watchdog_->end();
    if (!done) {
        // A failed statement is prepared anew on its next run.
        try {
            fail(*query, statement.sql, timed_out ? Failure::TimedOut : Failure::Refused);
        } catch (...) {
            prepared_.forget(statement.sql);
            throw;
        }
    }
    ++transaction_statements_;
    return *prepared;
}

void Database::fail(const QSqlQuery& query, const QString& sql, Failure failure)
{
    const QString no_answer =
        QStringLiteral("The database did not answer within %1 s").arg(parameters_.query_timeout_seconds);
    if (failure == Failure::TimedOut) {
        lost_ = true;
        throw NoAnswer(no_answer + QStringLiteral(" [") + sql.simplified() + ']');
    }
    if (!handle().isOpen() || dialect_->connection_lost(*this, query)) {
        lost_ = true;
        throw ConnectionLost(kOutOfReach + QStringLiteral(": ") + describe(query.lastError(), sql));
    }
    if (dialect_->timed_out(query))
        throw NoAnswer(no_answer + QStringLiteral(": ") + describe(query.lastError(), sql));
    if (dialect_->deadlocked(query))
        throw Deadlocked(describe(query.lastError(), sql));
    throw Error(describe(query.lastError(), sql) + dialect_->failure_detail(*this, query));
}

Rows Database::select(const QString& sql, const QVariantList& params)
{
    PreparedStatement& prepared = run(sql, params, Access::Read);
    Rows rows = read_rows(prepared);
    prepared.query.finish();
    return rows;
}

Rows Database::read_rows(PreparedStatement& prepared)
{
    QSqlQuery& query = prepared.query;
    if (const QSqlRecord record = query.record(); !prepared.columns || !prepared.columns->match(record))
        prepared.columns = std::make_shared<const Columns>(record);
    const std::shared_ptr<const Columns> columns = prepared.columns;
    Rows rows;
    while (query.next()) {
        QVariantList values;
        values.reserve(columns->size());
        for (int i = 0; i < columns->size(); ++i)
            values.append(query.value(i));
        rows.append(Row(columns, std::move(values)));
    }
    return rows;
}

QList<Rows> Database::batch(const QList<Statement>& statements)
{
    const bool together = statements.size() > 1 && !statements_only_ && dialect_->runs_batches();
    // One statement is a transaction of its own anyway.
    if (transaction_depth_ > 0 || statements_only_ || statements.size() <= 1)
        return together ? run_together(statements) : run_singly(statements);
    if (std::all_of(statements.begin(), statements.end(), reads_only)) {
        if (!together)
            return run_singly(statements); // each read runs again on a new connection itself
        try {
            return run_together(statements);
        } catch (const NoAnswer&) {
            throw;
        } catch (const ConnectionLost&) {
            return run_together(statements); // it changed nothing
        }
    }
    if (!together) {
        QList<Rows> results;
        transaction([&] { results = run_singly(statements); });
        return results;
    }
    // The server runs the statements of one request as one transaction.
    try {
        return run_together(statements);
    } catch (const Deadlocked&) {
        return run_together(statements); // rolled back whole: it runs once more
    }
}

bool Database::sends_batches_together() const { return !statements_only_ && dialect_->runs_batches(); }

QList<Rows> Database::run_singly(const QList<Statement>& statements)
{
    QList<Rows> results;
    for (const Statement& statement : statements) {
        std::optional<BackendSpecific> worded;
        if (statement.backend_specific)
            worded.emplace(*this);
        PreparedStatement& prepared =
            run(statement.sql, statement.params, reads_only(statement) ? Access::Read : Access::Write);
        results.append(prepared.query.isSelect() ? read_rows(prepared) : Rows());
        prepared.query.finish();
    }
    return results;
}

QList<Rows> Database::run_together(const QList<Statement>& statements)
{
    QStringList texts;
    QVariantList params;
    for (const Statement& statement : statements) {
        log_statement(parameters_.backend, backend_specific_ > 0 || statement.backend_specific, statement.sql);
        texts.append(statement.sql);
        params.append(statement.params);
    }
    reconnect_if_lost();
    if (statement_hook_)
        for (const Statement& statement : statements)
            statement_hook_(statement.sql);
    BatchPlans::Request request;
    if (dialect_->names_batch_plans())
        request = batch_plans_.request(texts);
    else
        request = {texts.join(QStringLiteral("; ")), QList<bool>(texts.size(), false)};
    const QString& sql = request.sql;
    QList<Rows> results;
    try {
        PreparedStatement& prepared = execute(sql, params, int(statements.size()));
        QSqlQuery& query = prepared.query;
        // Each statement has a result of its own, after its PREPARE's where it has
        // one; the columns differ between them.
        const auto next_result = [&] {
            if (query.nextResult())
                return;
            try {
                fail(query, sql, Failure::Refused);
            } catch (...) {
                prepared_.forget(sql);
                throw;
            }
        };
        for (qsizetype i = 0; i < statements.size(); ++i) {
            if (i > 0)
                next_result();
            if (request.prepared_first[i])
                next_result();
            prepared.columns.reset();
            results.append(query.isSelect() ? read_rows(prepared) : Rows());
        }
        query.finish();
    } catch (...) {
        batch_plans_.ran(false);
        throw;
    }
    batch_plans_.ran(true);
    // A request that prepares runs once: the next one runs the plans by name.
    if (request.prepares())
        prepared_.forget(sql);
    return results;
}

Row Database::first(const QString& sql, const QVariantList& params)
{
    Rows rows = select(sql, params);
    return rows.isEmpty() ? Row() : rows.first();
}

int Database::exec(const QString& sql, const QVariantList& params)
{
    QSqlQuery& query = run(sql, params, Access::Write).query;
    const int affected = query.numRowsAffected();
    query.finish();
    return affected;
}

void Database::transaction(const std::function<void()>& work)
{
    if (statements_only_) {
        work(); // nothing runs, so there is nothing to begin or commit
        return;
    }
    if (transaction_depth_ > 0) {
        ++transaction_depth_;
        try {
            work();
        } catch (...) {
            --transaction_depth_;
            throw;
        }
        --transaction_depth_;
        return;
    }
    try {
        run_transaction(work);
    } catch (const NoAnswer&) {
        throw;
    } catch (const ConnectionLost&) {
        if (transaction_statements_ > 0)
            throw;
        run_transaction(work);
    } catch (const Deadlocked&) {
        // The server rolled the victim back whole: it runs once more.
        run_transaction(work);
    }
}

void Database::run_transaction(const std::function<void()>& work)
{
    transaction_statements_ = 0;
    reconnect_if_lost();
    begin();
    transaction_depth_ = 1;
    try {
        work();
        const BackendSpecific commit(*this);
        driver_step([&] { dialect_->commit(*this); });
    } catch (...) {
        transaction_depth_ = 0;
        rollback_quietly();
        throw;
    }
    transaction_depth_ = 0;
}

void Database::rolled_back(const std::function<void()>& work)
{
    if (statements_only_) {
        work();
        return;
    }
    reconnect_if_lost();
    begin();
    transaction_depth_ = 1;
    try {
        work();
    } catch (...) {
        transaction_depth_ = 0;
        rollback_quietly();
        throw;
    }
    transaction_depth_ = 0;
    const BackendSpecific rollback(*this);
    dialect_->rollback(*this);
}

void Database::begin()
{
    const BackendSpecific begin(*this);
    driver_step([&] { dialect_->begin(*this); });
}

void Database::rollback_quietly()
{
    try {
        // A lost connection took its transaction with it.
        if (!lost_) {
            const BackendSpecific rollback(*this);
            dialect_->rollback(*this);
        }
    } catch (...) {
        // the original error is the one worth reporting
    }
}

void Database::driver_step(const std::function<void()>& step)
{
    try {
        step();
    } catch (const ConnectionLost&) {
        throw;
    } catch (const Error& e) {
        if (handle().isOpen() && !dialect_->connection_dead(*this))
            throw;
        lost_ = true;
        throw ConnectionLost(kOutOfReach + QStringLiteral(": ") + e.message());
    }
}

Statement Database::line_code_statement() const { return {dialect_->line_code_sql(), {}, true}; }

qint64 Database::next_line_code()
{
    const BackendSpecific counter(*this);
    return qint64(first(dialect_->line_code_sql()).number(QStringLiteral("SILME_NO")));
}

qint64 Database::next_bill_number()
{
    const BackendSpecific counter(*this);
    return dialect_->next_bill_number(*this);
}

} // namespace quil
