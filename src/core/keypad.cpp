#include "core/keypad.h"

namespace quil {

KeypadRules keypad_rules(KeypadKind kind)
{
    switch (kind) {
    case KeypadKind::SignIn:
        return {80, 0};
    case KeypadKind::Prompt:
        return {15, 14};
    case KeypadKind::Amount:
        return {10, 0};
    case KeypadKind::OrderEntry:
        return {5, 0};
    }
    return {0, 0};
}

QString keypad_press(const QString& text, const QString& key, int limit)
{
    // One decimal separator: a second full stop leaves the text as it is.
    const bool dot = key == QLatin1String(".");
    if (dot && text.contains(QLatin1Char('.')))
        return text;
    QString result = text;
    if (result == kKeypadRest) {
        if (key == kKeypadRest)
            return result;
        // The resting zero is replaced by a digit but kept before a full stop.
        if (!dot)
            result.clear();
    }
    // The length is tested before appending, so "00" may pass the limit by one.
    if (result.size() < limit)
        result += key;
    return result;
}

QString keypad_back(const QString& text)
{
    if (text == kKeypadRest)
        return text;
    QString result = text;
    result.chop(1);
    return result.isEmpty() ? kKeypadRest : result;
}

KeypadDisplay::KeypadDisplay(KeypadKind kind) : rules_(keypad_rules(kind)) {}

void KeypadDisplay::press(const QString& key) { set_text(keypad_press(text_, key, rules_.limit)); }

void KeypadDisplay::back() { set_text(keypad_back(text_)); }

void KeypadDisplay::clear() { set_text(kKeypadRest); }

void KeypadDisplay::set_text(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    if (on_changed)
        on_changed();
    if (rules_.auto_ok_length > 0 && text_.size() == rules_.auto_ok_length && on_auto_ok)
        on_auto_ok();
}

} // namespace quil
