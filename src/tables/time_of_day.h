#pragma once

#include <QString>
#include <optional>

namespace quil {

// Seconds since midnight of a time-of-day text "H:mm:ss" or "H:mm" (blanks around
// it allowed, as a fixed-width column pads it); nullopt when it is not a time.
std::optional<int> seconds_of_day(const QString& text);

// Seconds from the time of day `then` to `now`; a `then` later than `now` lies on
// the day before.
int elapsed_seconds(int then, int now);

} // namespace quil
