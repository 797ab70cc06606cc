/*
 * Names the column a "?" marker's value goes to. The marker is found outside quoted text, then
 * looked up in an INSERT's column list, otherwise taken from a comparison just before it.
 */
#include "store/marker_columns.h"

#include <QRegularExpression>
#include <QStringList>

namespace quil {

namespace {

// The position of the `marker`-th "?" outside quoted texts, -1 when there is none.
qsizetype marker_position(const QString& sql, qsizetype marker)
{
    // Each quote flips the state, so a doubled quote '' inside a text flips twice and stays
    // quoted.
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] == '\'')
            quoted = !quoted;
        else if (!quoted && sql[i] == '?' && marker-- == 0)
            return i;
    }
    return -1;
}

// INSERT INTO t (a, b) VALUES (?, ?): the column at the marker's place in the list.
QString inserted_column(const QString& sql, qsizetype position)
{
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+\\w+\\s*\\(([^)]*)\\)\\s*VALUES\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = insert.match(sql);
    if (!match.hasMatch() || position < match.capturedEnd(0))
        return {};
    int depth = 0;
    qsizetype place = 0;
    // Counts the commas at depth 0 before the marker: in VALUES (?, f(?, ?), ?) the last marker is
    // at place 2.
    for (qsizetype i = match.capturedEnd(0); i < position; ++i) {
        if (sql[i] == '(')
            ++depth;
        else if (sql[i] == ')' && --depth < 0)
            return {}; // past the values list
        else if (sql[i] == ',' && depth == 0)
            ++place;
    }
    const QStringList columns = match.captured(1).split(',');
    return place < columns.size() ? columns[place].trimmed() : QString();
}

} // namespace

QString column_of_marker(const QString& sql, qsizetype marker)
{
    const qsizetype position = marker_position(sql, marker);
    if (position < 0)
        return {};
    if (const QString column = inserted_column(sql, position); !column.isEmpty())
        return column;
    // For WHERE t.code = ? the text before the marker ends in "t.code = ", giving code; a marker
    // after anything else names no column.
    static const QRegularExpression compared(QStringLiteral("(?:\\w+\\.)?(\\w+)\\s*(?:=|<>|!=|<=|>=|<|>)\\s*$"));
    const QRegularExpressionMatch match = compared.match(sql.left(position));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace quil
