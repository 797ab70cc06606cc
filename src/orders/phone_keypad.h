#pragma once

#include <QString>

namespace quil {

// The phone-style keypad of the options memo: each key cycles through its letters
// ("2": a, b, c, ç, 2), "0" gives a blank, "*" itself and "Back" removes the last
// character. `repeat` tells that the same key was tapped again within the cycling
// time, so the last character moves on to the key's next letter.
QString phone_tap(const QString& text, const QString& key, bool repeat);

} // namespace quil
