#pragma once

#include "store/driver.h"

#include <QString>
#include <memory>
#include <unordered_map>

namespace quil {

// The prepared statements of one connection, kept by statement text: a statement
// run again is only bound and executed, never prepared anew (on a server that is
// one round trip per statement; on the embedded file no second parse).
class StatementCache {
public:
    // The statement prepared for `sql`, or nullptr when it has not been kept.
    PreparedQuery* find(const QString& sql);
    // Keeps a query just prepared for `sql`.
    PreparedQuery& keep(const QString& sql, std::unique_ptr<PreparedQuery> query);
    // Forgets one statement (it failed; the next use prepares it again).
    void forget(const QString& sql) { queries_.erase(sql); }
    // Forgets every statement: after a reconnect they belong to a closed connection.
    void clear() { queries_.clear(); }
    qsizetype size() const { return qsizetype(queries_.size()); }

private:
    std::unordered_map<QString, std::unique_ptr<PreparedQuery>> queries_;
};

} // namespace quil
