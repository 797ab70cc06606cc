#pragma once

#include <QString>
#include <functional>

namespace quil {

// The terminal's keypad displays. All of them edit one text with the same rules;
// they differ in their length limit and, for the code prompt, an automatic OK.
enum class KeypadKind {
    SignIn,     // login_frm sifre_ed
    Prompt,     // sifresor_frm PnlSonuc
    Amount,     // indt_frm pnlSonuc
    OrderEntry, // ekle_frm pnlSonuc
};

struct KeypadRules {
    int limit;          // a key is taken while the text is shorter than this
    int auto_ok_length; // the text reaching exactly this length runs OK (0: never)
};

KeypadRules keypad_rules(KeypadKind kind);

// The resting value of every display.
inline const QString kKeypadRest = QStringLiteral("0");

// A character key ("0".."9", "00", ".") pressed on `text` (btnBirClick).
QString keypad_press(const QString& text, const QString& key, int limit);
// The back arrow (btnGeriAlClick).
QString keypad_back(const QString& text);

// One display text under the keypad rules. Every change of the text is reported,
// and the automatic OK runs when a change makes the text exactly as long as the
// rules say.
class KeypadDisplay {
public:
    explicit KeypadDisplay(KeypadKind kind);

    const QString& text() const { return text_; }
    const KeypadRules& rules() const { return rules_; }

    void press(const QString& key); // btnBirClick
    void back();                    // btnGeriAlClick
    void clear();                   // btnSilClick: back to "0"
    void set_text(const QString& text);

    std::function<void()> on_changed;
    std::function<void()> on_auto_ok;

private:
    KeypadRules rules_;
    QString text_ = kKeypadRest;
};

} // namespace quil
