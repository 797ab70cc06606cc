#include "store/statement_cache.h"

namespace quil {

namespace {

// The program's statements are a few hundred fixed texts; texts built from data
// (lists of codes) would grow the cache without end, so it starts over past this.
constexpr qsizetype kMostStatements = 500;

} // namespace

PreparedQuery* StatementCache::find(const QString& sql)
{
    const auto found = queries_.find(sql);
    return found == queries_.end() ? nullptr : found->second.get();
}

PreparedQuery& StatementCache::keep(const QString& sql, std::unique_ptr<PreparedQuery> query)
{
    if (size() >= kMostStatements)
        queries_.clear();
    return *queries_.insert_or_assign(sql, std::move(query)).first->second;
}

} // namespace quil
