#include "store/statement_cache.h"

namespace quil {

namespace {

// The program's statements are a few hundred fixed texts; texts built from data
// (lists of codes) would grow the cache without end, so it starts over past this.
constexpr qsizetype kMostStatements = 500;

} // namespace

QSqlQuery* StatementCache::find(const QString& sql)
{
    auto found = queries_.find(sql);
    return found == queries_.end() ? nullptr : &*found;
}

QSqlQuery& StatementCache::keep(const QString& sql, const QSqlQuery& query)
{
    if (queries_.size() >= kMostStatements)
        queries_.clear();
    return *queries_.insert(sql, query);
}

} // namespace quil
