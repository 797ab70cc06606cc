#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>

namespace quil {

// The prepared statements of one connection, kept by statement text: a statement
// run again is only bound and executed, never prepared anew (on a server that is
// one round trip per statement; on the embedded file no second parse).
class StatementCache {
public:
    // The query prepared for `sql`, or nullptr when it has not been kept.
    QSqlQuery* find(const QString& sql);
    // Keeps a query just prepared for `sql`.
    QSqlQuery& keep(const QString& sql, const QSqlQuery& query);
    // Forgets one statement (it failed; the next use prepares it again).
    void forget(const QString& sql) { queries_.remove(sql); }
    // Forgets every statement: after a reconnect they belong to a closed connection.
    void clear() { queries_.clear(); }
    qsizetype size() const { return queries_.size(); }

private:
    QHash<QString, QSqlQuery> queries_;
};

} // namespace quil
