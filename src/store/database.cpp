#include "store/database.h"

#include "core/error.h"
#include "store/dialects.h"
#include "store/statement_log.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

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

} // namespace

Database::Database(QString connection_name, Backend backend)
    : connection_name_(std::move(connection_name)), backend_(backend), dialect_(make_dialect(backend))
{
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_name_);
}

std::unique_ptr<Database> Database::open(const ConnectionSpec& spec)
{
    const QString name = QStringLiteral("quil-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<Database> database(new Database(name, spec.backend));
    {
        QSqlDatabase db;
        if (spec.backend == Backend::Sqlite) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(spec.sqlite_path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
            db.setDatabaseName(spec.odbc_connection_string);
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                     .arg(spec.login_timeout_seconds));
        }
        if (!db.open())
            // The driver's text may quote the connection string; keep it out of errors.
            throw Error(QStringLiteral("Cannot connect to the database: %1")
                            .arg(db.lastError().databaseText().isEmpty() ? QStringLiteral("no answer")
                                                                         : db.lastError().databaseText()));
    }
    const BackendSpecific pragmas(*database);
    database->dialect_->prepare(*database);
    return database;
}

std::unique_ptr<Database> Database::statements_only(Backend backend)
{
    std::unique_ptr<Database> database(new Database(QString(), backend));
    database->statements_only_ = true;
    return database;
}

QSqlDatabase Database::handle() const { return QSqlDatabase::database(connection_name_, false); }

QSqlQuery Database::run(const QString& sql, const QVariantList& params, bool forward_only)
{
    log_statement(backend_, backend_specific_ > 0, sql);
    if (statements_only_) {
        given_.append(sql);
        return QSqlQuery();
    }
    QSqlQuery query(handle());
    query.setForwardOnly(forward_only);
    if (!query.prepare(sql))
        throw Error(describe(query.lastError(), sql));
    for (const QVariant& value : params)
        query.addBindValue(bound_value(value));
    ++statements_;
    if (!query.exec())
        throw Error(describe(query.lastError(), sql));
    return query;
}

Rows Database::select(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = run(sql, params, true);
    Rows rows;
    while (query.next())
        rows.append(Row(query.record()));
    return rows;
}

Row Database::first(const QString& sql, const QVariantList& params)
{
    Rows rows = select(sql, params);
    return rows.isEmpty() ? Row() : rows.first();
}

int Database::exec(const QString& sql, const QVariantList& params) { return run(sql, params, false).numRowsAffected(); }

void Database::transaction(const std::function<void()>& work)
{
    if (transaction_depth_ > 0 || statements_only_) {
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
    begin();
    transaction_depth_ = 1;
    try {
        work();
        const BackendSpecific commit(*this);
        dialect_->commit(*this);
    } catch (...) {
        transaction_depth_ = 0;
        rollback_quietly();
        throw;
    }
    transaction_depth_ = 0;
}

void Database::rolled_back(const std::function<void()>& work)
{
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
    dialect_->begin(*this);
}

void Database::rollback_quietly()
{
    try {
        const BackendSpecific rollback(*this);
        dialect_->rollback(*this);
    } catch (...) {
        // the original error is the one worth reporting
    }
}

qint64 Database::next_line_code()
{
    const BackendSpecific counter(*this);
    return dialect_->next_line_code(*this);
}

qint64 Database::next_bill_number()
{
    const BackendSpecific counter(*this);
    return dialect_->next_bill_number(*this);
}

} // namespace quil
