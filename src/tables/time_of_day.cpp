/*
 * Parses time-of-day text into seconds since midnight and measures the wrap-around gap between two
 * such times.
 */
#include "tables/time_of_day.h"

#include <QRegularExpression>

namespace quil {

namespace {

constexpr int kDay = 24 * 60 * 60;

} // namespace

std::optional<int> seconds_of_day(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return (hours * 60 + minutes) * 60 + seconds;
}

// Example: then 86000, now 400 gives (-85600 % 86400 + 86400) % 86400 = 800; the double modulo
// keeps C++'s negative remainder out of the result.
int elapsed_seconds(int then, int now) { return ((now - then) % kDay + kDay) % kDay; }

} // namespace quil
