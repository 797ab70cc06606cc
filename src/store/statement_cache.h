#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>

class QSqlError;

namespace quil {

// The text of a failed statement's error: the driver's message and the statement.
QString statement_error(const QSqlError& error, const QString& sql);

// The prepared statements of one connection, kept by statement text: a statement
// run again is only bound and executed, never prepared anew (on a server that is
// one round trip per statement; on the embedded file no second parse).
class StatementCache {
public:
    explicit StatementCache(QString connection_name) : connection_name_(std::move(connection_name)) {}

    // The query prepared for `sql`, prepared on its first use; throws Error when the
    // statement cannot be prepared.
    QSqlQuery& query(const QString& sql);
    // Forgets one statement (it failed; the next use prepares it again).
    void forget(const QString& sql) { queries_.remove(sql); }
    // Forgets every statement: after a reconnect they belong to a closed connection.
    void clear() { queries_.clear(); }
    qsizetype size() const { return queries_.size(); }

private:
    QString connection_name_;
    QHash<QString, QSqlQuery> queries_;
};

} // namespace quil
