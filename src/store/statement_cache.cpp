#include "store/statement_cache.h"

#include "core/error.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace quil {

namespace {

// The program's statements are a few hundred fixed texts; texts built from data
// (lists of codes) would grow the cache without end, so it starts over past this.
constexpr qsizetype kMostStatements = 500;

} // namespace

QString statement_error(const QSqlError& error, const QString& sql)
{
    return error.text().trimmed() + QStringLiteral(" [") + sql.simplified() + ']';
}

QSqlQuery& StatementCache::query(const QString& sql)
{
    auto found = queries_.find(sql);
    if (found != queries_.end())
        return *found;
    if (queries_.size() >= kMostStatements)
        queries_.clear();
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Error(statement_error(query.lastError(), sql));
    return *queries_.insert(sql, query);
}

} // namespace quil
