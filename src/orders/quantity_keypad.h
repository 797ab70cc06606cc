#pragma once

#include <QString>

namespace quil {

// The quantity display of order entry holds at most this many characters.
inline constexpr int kQuantityLimit = 5;

// One key on a keypad display: `key` is the caption ("0" to "9", "00" or ".").
// The resting text "0" is replaced by a digit, kept before a full stop; nothing is
// appended once the text has reached `limit` characters, and a full stop never
// follows a comma. Order entry's keys go through here; the other keypad screens
// follow the same rules, so this is the one place to switch to a shared keypad.
QString keypad_press(const QString& text, const QString& key, int limit);

} // namespace quil
