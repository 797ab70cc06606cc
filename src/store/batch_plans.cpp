/*
 * Builds one request text from a statement list: SELECT, INSERT, UPDATE and DELETE run as EXECUTE
 * of a named server plan, preceded by PREPARE the first time their text is seen, and other
 * statements pass unchanged. names_ lasts across requests; ran(false) forgets the names given in
 * the last one, and clear drops all.
 */
#include "store/batch_plans.h"

namespace quil {

namespace {

bool preparable(const QString& statement)
{
    // Only a keyword at the very start followed by a space counts; leading whitespace sends a
    // statement unprepared.
    for (const char* command : {"SELECT ", "INSERT ", "UPDATE ", "DELETE "})
        if (statement.startsWith(QLatin1String(command), Qt::CaseInsensitive))
            return true;
    return false;
}

// The statement with its `?` markers numbered ($1, $2...), and their count.
// A `?` inside a quoted text is part of the text.
std::pair<QString, int> numbered_markers(const QString& statement)
{
    QString numbered;
    numbered.reserve(statement.size() + 16);
    int markers = 0;
    bool quoted = false;
    // Each apostrophe flips the state, so a doubled '' stays quoted: "a = 'x?' AND b = ?" gives "a
    // = 'x?' AND b = $1" and a count of 1.
    for (const QChar c : statement) {
        if (c == '\'')
            quoted = !quoted;
        if (c == '?' && !quoted)
            numbered += '$' + QString::number(++markers);
        else
            numbered += c;
    }
    return {numbered, markers};
}

} // namespace

BatchPlans::Request BatchPlans::request(const QStringList& statements)
{
    Request request;
    QStringList parts;
    for (const QString& statement : statements) {
        request.prepared_first.append(false);
        if (!preparable(statement)) {
            parts.append(statement);
            continue;
        }
        const auto [numbered, markers] = numbered_markers(statement);
        QString name = names_.value(statement);
        if (name.isEmpty()) {
            // named_ is never reset, clear included, so no name repeats within this object.
            name = QStringLiteral("quil_plan_%1").arg(++named_);
            names_.insert(statement, name);
            preparing_.append(statement);
            parts.append(QStringLiteral("PREPARE %1 AS %2").arg(name, numbered));
            request.prepared_first.last() = true;
        }
        QString run = QStringLiteral("EXECUTE ") + name;
        if (markers > 0) {
            QStringList values(markers, QStringLiteral("?"));
            run += '(' + values.join(',') + ')';
        }
        parts.append(run);
    }
    request.sql = parts.join(QStringLiteral("; "));
    return request;
}

void BatchPlans::ran(bool succeeded)
{
    if (!succeeded)
        for (const QString& statement : std::as_const(preparing_))
            names_.remove(statement);
    preparing_.clear();
}

void BatchPlans::clear()
{
    names_.clear();
    preparing_.clear();
}

} // namespace quil
