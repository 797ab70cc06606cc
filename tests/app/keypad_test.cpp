/*
 * Checks KeypadDisplay's editing rules for each KeypadKind: the resting zero, the double-zero key,
 * one full stop at most, back arrow and clear, the length limit of each kind, and the automatic OK
 * that only the prompt kind fires. Each case seeds the display with set_text and applies keys in
 * order through the local type helper.
 */
#include "core/keypad.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace quil;

namespace {

// Keys applied one after another; "<" is the back arrow and "C" is "Sil".
QString type(KeypadKind kind, QString text, const QStringList& keys)
{
    // A fresh display per call, so no case carries state into the next.
    KeypadDisplay display(kind);
    // set_text is the starting text; it is not typed key by key, so it may exceed what the keypad
    // would allow.
    display.set_text(text);
    for (const QString& key : keys) {
        if (key == "<")
            display.back();
        else if (key == "C")
            display.clear();
        else
            display.press(key);
    }
    return display.text();
}

} // namespace

TEST(Keypad, Rules)
{
    const QString eighty(80, '1');
    const QString seventy_nine(79, '1');
    struct Case {
        const char* what;
        KeypadKind kind;
        QString start;
        QStringList keys;
        QString expected;
    };
    const Case cases[] = {
        {"digit replaces the resting zero", KeypadKind::Prompt, "0", {"5"}, "5"},
        {"zero on zero stays zero", KeypadKind::Prompt, "0", {"0"}, "0"},
        {"full stop keeps the zero", KeypadKind::Prompt, "0", {"."}, "0."},
        {"double zero replaces the resting zero", KeypadKind::Prompt, "0", {"00"}, "00"},
        {"digit after double zero", KeypadKind::Prompt, "0", {"00", "7"}, "007"},
        {"zero on two zeros appends", KeypadKind::Prompt, "00", {"0"}, "000"},
        {"zero after full stop appends", KeypadKind::Prompt, "0.", {"0"}, "0.0"},
        {"back arrow down to rest", KeypadKind::Prompt, "12", {"<"}, "1"},
        {"back arrow on one character", KeypadKind::Prompt, "1", {"<"}, "0"},
        {"back arrow on rest", KeypadKind::Prompt, "0", {"<"}, "0"},
        {"back arrow on 0.", KeypadKind::Prompt, "0.", {"<"}, "0"},
        {"Sil", KeypadKind::Amount, "1234.5", {"C"}, "0"},
        {"order entry full at five", KeypadKind::OrderEntry, "12345", {"6"}, "12345"},
        {"order entry full ignores full stop", KeypadKind::OrderEntry, "12345", {"."}, "12345"},
        {"order entry takes a fifth full stop", KeypadKind::OrderEntry, "1234", {"."}, "1234."},
        {"amount full at ten", KeypadKind::Amount, "1234567890", {"1"}, "1234567890"},
        {"sign-in full at eighty", KeypadKind::SignIn, eighty, {"1"}, eighty},
        {"double zero passes the limit by one", KeypadKind::SignIn, seventy_nine, {"00"}, seventy_nine + "00"},
        {"a second full stop is refused", KeypadKind::Prompt, "12.", {"."}, "12."},
        {"a full stop anywhere refuses another", KeypadKind::OrderEntry, "1.5", {".", "5"}, "1.55"},
        {"a full stop after the resting zero refuses another", KeypadKind::Amount, "0", {".", "."}, "0."},
        {"the full stop again after it was taken back", KeypadKind::Prompt, "1.", {"<", "."}, "1."},
        {"prompt takes a fifteenth by double zero",
         KeypadKind::Prompt,
         QString(13, '1'),
         {"00"},
         QString(13, '1') + "00"},
        {"prompt full at fifteen", KeypadKind::Prompt, QString(15, '1'), {"2"}, QString(15, '1')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(type(c.kind, c.start, c.keys), c.expected) << c.what;
}

TEST(Keypad, LimitsOfTheFourDisplays)
{
    EXPECT_EQ(keypad_rules(KeypadKind::SignIn).limit, 80);
    EXPECT_EQ(keypad_rules(KeypadKind::Prompt).limit, 15);
    EXPECT_EQ(keypad_rules(KeypadKind::Amount).limit, 10);
    EXPECT_EQ(keypad_rules(KeypadKind::OrderEntry).limit, 5);
}

TEST(Keypad, PromptRunsOkWhenTheTextBecomesFourteenLong)
{
    struct Case {
        const char* what;
        QString start;
        QStringList keys;
        int oks;
    };
    const Case cases[] = {
        {"fourteenth digit", QString(13, '1'), {"2"}, 1},
        {"double zero jumps from 13 to 15", QString(13, '1'), {"00"}, 0},
        {"back arrow from 15 to 14", QString(15, '1'), {"<"}, 1},
        {"key on a full display changes nothing", QString(15, '1'), {"1"}, 0},
        {"twelve plus double zero", QString(12, '1'), {"00"}, 1},
        {"thirteen digits", QString(12, '1'), {"1"}, 0},
    };
    for (const Case& c : cases) {
        KeypadDisplay display(KeypadKind::Prompt);
        display.set_text(c.start);
        int oks = 0;
        display.on_auto_ok = [&] { ++oks; };
        for (const QString& key : c.keys)
            key == "<" ? display.back() : display.press(key);
        EXPECT_EQ(oks, c.oks) << c.what;
    }
    // The other kinds never call on_auto_ok on this press, even though SignIn goes from 13 to 14
    // characters.
    for (KeypadKind other : {KeypadKind::SignIn, KeypadKind::Amount}) {
        KeypadDisplay display(other);
        display.set_text(QString(13, '1'));
        int oks = 0;
        display.on_auto_ok = [&] { ++oks; };
        display.press("1");
        EXPECT_EQ(oks, 0);
    }
}
