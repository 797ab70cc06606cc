// Database: batches, transactions and the counters.
#include "core/error.h"
#include "store/database.h"
#include "store/dialect.h"
#include "store/failures.h"
#include "store/statement_log.h"

#include <algorithm>

namespace quil {

namespace {

// The most values one request binds: SQL Server refuses a request of more than 2100
// parameters, and the driver's position of a value is a 16-bit number. A batch with
// more goes as several requests (a closing posts a stock movement of 25 values for
// each line of the table).
constexpr qsizetype kRequestValues = 2000;

qsizetype values_of(const QList<Statement>& statements)
{
    qsizetype values = 0;
    for (const Statement& statement : statements)
        values += statement.params.size();
    return values;
}

// A statement that only reads: run again after a lost connection, it changes nothing.
bool reads_only(const Statement& statement)
{
    return statement.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

} // namespace

QList<Rows> Database::batch(const QList<Statement>& statements)
{
    const bool together = statements.size() > 1 && !statements_only_ && dialect_->runs_batches();
    if (together && values_of(statements) > kRequestValues)
        return run_in_requests(statements);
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
        return run_together(statements); // rolled back whole: it runs once more, on a new connection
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
        results.append(answer(
            run(statement.sql, statement.params, reads_only(statement) ? Access::Read : Access::Write), statement.sql));
    }
    return results;
}

QList<Rows> Database::run_in_requests(const QList<Statement>& statements)
{
    QList<Rows> results;
    const auto run_all = [&] {
        results.clear(); // a deadlock victim runs again from the start
        for (qsizetype first = 0; first < statements.size();) {
            qsizetype end = first + 1;
            qsizetype values = statements[first].params.size();
            while (end < statements.size() && values + statements[end].params.size() <= kRequestValues)
                values += statements[end++].params.size();
            const QList<Statement> request = statements.mid(first, end - first);
            results += request.size() > 1 ? run_together(request) : run_singly(request);
            first = end;
        }
    };
    if (transaction_depth_ > 0)
        run_all();
    else
        transaction(run_all);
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
        PreparedQuery& prepared = execute(sql, params, int(statements.size()));
        // Each statement has a result of its own, after its PREPARE's where it has
        // one; the columns differ between them.
        const auto next_result = [&] {
            if (!prepared.next_result())
                throw DriverError(QStringLiteral("The server answered fewer statements than the batch holds"), {});
        };
        watched(sql, [&] {
            for (qsizetype i = 0; i < statements.size(); ++i) {
                if (i > 0)
                    next_result();
                if (request.prepared_first[i])
                    next_result();
                results.append(prepared.returns_rows() ? prepared.read_rows() : Rows());
            }
            prepared.finish();
        });
    } catch (...) {
        batch_plans_.ran(false);
        if (!lost_)
            prepared_.forget(sql);
        throw;
    }
    batch_plans_.ran(true);
    // A request that prepares runs once: the next one runs the plans by name.
    if (request.prepares())
        prepared_.forget(sql);
    return results;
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
        // The server rolled the victim back whole: it runs once more, on the new
        // connection its failure opens.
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
        transaction_step(QStringLiteral("COMMIT"), &Dialect::commit);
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
    transaction_step(QStringLiteral("ROLLBACK"), &Dialect::rollback);
}

void Database::begin() { transaction_step(QStringLiteral("BEGIN"), &Dialect::begin); }

void Database::rollback_quietly()
{
    // A lost connection took its transaction with it.
    if (lost_)
        return;
    try {
        transaction_step(QStringLiteral("ROLLBACK"), &Dialect::rollback);
    } catch (...) {
        // the original error is the one worth reporting
    }
}

void Database::transaction_step(const QString& step_name, void (Dialect::*step)(Database&, Connection&) const)
{
    const BackendSpecific worded(*this);
    if (lost_)
        throw out_of_reach();
    // The embedded file's transactions are statements, failing as statements do.
    if (parameters_.backend == Backend::Sqlite) {
        (dialect_.get()->*step)(*this, *connection_);
        return;
    }
    try {
        watched(step_name, [&] { (dialect_.get()->*step)(*this, *connection_); });
    } catch (const ConnectionLost&) {
        throw;
    } catch (const Error& e) {
        // What the driver holds of the transaction is not known any more: the
        // connection is closed, and with it whatever the server kept open.
        lose_connection();
        throw out_of_reach(e.message());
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
