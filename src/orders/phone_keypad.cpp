/*
 * Turns one tap on a phone-style key into the memo's new text: letters() gives each key caption
 * its cycle of characters, and phone_tap either appends the cycle's first character or, on a
 * repeated tap, swaps the last character for the one after it.
 */
#include "orders/phone_keypad.h"

#include <QHash>

namespace quil {

namespace {

QString letters(const QString& key)
{
    static const QHash<QString, QString> cycles = {
        {"1", QStringLiteral(".,-1")},   {"2", QStringLiteral("abcç2")}, {"3", QStringLiteral("def3")},
        {"4", QStringLiteral("ghğıi4")}, {"5", QStringLiteral("jkl5")},  {"6", QStringLiteral("mnoö6")},
        {"7", QStringLiteral("pqrsş7")}, {"8", QStringLiteral("tuüv8")}, {"9", QStringLiteral("wxyz9")},
        {"0", QStringLiteral(" 0")},     {"*", QStringLiteral("*")},
    };
    return cycles.value(key);
}

} // namespace

QString phone_tap(const QString& text, const QString& key, bool repeat)
{
    if (key == QLatin1String("Back"))
        return text.left(text.size() - 1);
    const QString cycle = letters(key);
    // Any caption without a cycle leaves the text as it is.
    if (cycle.isEmpty())
        return text;
    if (repeat && !text.isEmpty()) {
        // Example: text "ab", key "2", repeated: "b" sits at 1 in "abcç2", so the result is "ac";
        // after "2" it wraps back to "a".
        const qsizetype at = cycle.indexOf(text.back());
        if (at >= 0)
            return text.left(text.size() - 1) + cycle[(at + 1) % cycle.size()];
    }
    return text + cycle.front();
}

} // namespace quil
