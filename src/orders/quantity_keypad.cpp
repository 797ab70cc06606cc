/*
 * Applies one key to the display text: "0" then "5" gives "5", "0" then "." gives "0.", and
 * appending stops at `limit`.
 */
#include "orders/quantity_keypad.h"

namespace quil {

QString keypad_press(const QString& text, const QString& key, int limit)
{
    if (text.endsWith(QChar(',')) && key == QLatin1String("."))
        return text;
    QString result = text;
    if (result == QLatin1String("0")) {
        if (key == QLatin1String("0"))
            return result;
        if (key != QLatin1String("."))
            result.clear();
    }
    if (result.size() < limit)
        result += key;
    return result;
}

} // namespace quil
