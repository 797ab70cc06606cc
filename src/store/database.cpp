#include "store/database.h"

#include "core/error.h"
#include "store/dialects.h"
#include "store/driver_options.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace quil {

namespace {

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
    : connection_name_(std::move(connection_name)), prepared_(connection_name_), backend_(backend),
      dialect_(make_dialect(backend))
{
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
            db.setDatabaseName(with_driver_options(spec.odbc_connection_string, spec.backend));
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                     .arg(spec.login_timeout_seconds));
        }
        if (!db.open())
            // The driver's text may quote the connection string; keep it out of errors.
            throw Error(QStringLiteral("Cannot connect to the database: %1")
                            .arg(db.lastError().databaseText().isEmpty() ? QStringLiteral("no answer")
                                                                         : db.lastError().databaseText()));
    }
    database->dialect_->prepare(*database);
    return database;
}

QSqlDatabase Database::handle() const { return QSqlDatabase::database(connection_name_, false); }

QSqlQuery& Database::run(const QString& sql, const QVariantList& params)
{
    QSqlQuery& query = prepared_.query(sql);
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), bound_value(params[i]));
    ++statements_;
    if (!query.exec()) {
        const QString error = statement_error(query.lastError(), sql);
        prepared_.forget(sql);
        throw Error(error);
    }
    return query;
}

Rows Database::select(const QString& sql, const QVariantList& params)
{
    QSqlQuery& query = run(sql, params);
    const auto columns = std::make_shared<const Columns>(query.record());
    Rows rows;
    while (query.next()) {
        QVariantList values;
        values.reserve(columns->size());
        for (int i = 0; i < columns->size(); ++i)
            values.append(query.value(i));
        rows.append(Row(columns, std::move(values)));
    }
    query.finish();
    return rows;
}

Row Database::first(const QString& sql, const QVariantList& params)
{
    Rows rows = select(sql, params);
    return rows.isEmpty() ? Row() : rows.first();
}

int Database::exec(const QString& sql, const QVariantList& params)
{
    QSqlQuery& query = run(sql, params);
    const int affected = query.numRowsAffected();
    query.finish();
    return affected;
}

void Database::transaction(const std::function<void()>& work)
{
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
    dialect_->begin(*this);
    transaction_depth_ = 1;
    try {
        work();
        dialect_->commit(*this);
    } catch (...) {
        transaction_depth_ = 0;
        try {
            dialect_->rollback(*this);
        } catch (...) {
            // the original error is the one worth reporting
        }
        throw;
    }
    transaction_depth_ = 0;
}

qint64 Database::next_line_code() { return dialect_->next_line_code(*this); }
qint64 Database::next_bill_number() { return dialect_->next_bill_number(*this); }

} // namespace quil
