#pragma once

#include "core/keypad.h"

#include <QString>
#include <functional>

namespace quil {

class Terminal;

// The amount-entry screen (indt_frm) without its widgets. Its mode (t.indt_mode)
// and value (t.indt_value) live in the Terminal: the caller sets the mode, shows
// the screen and reads the value once it has closed ("0" after "Vazgeç").
class AmountEntry {
public:
    // The discount percentage: refused below 0 and from 100 on.
    static constexpr int kDiscountMode = 11;

    explicit AmountEntry(Terminal& t);

    void show();   // FormShow: value "0", caption of the mode
    void ok();     // btnGirisClick: closes when the value passes the mode's checks
    void cancel(); // btnIptalClick ("Vazgeç"): value "0", closes

    KeypadDisplay& display() { return display_; }
    const QString& caption() const { return caption_; }
    bool closed() const { return closed_; }

    // The widget repaints the value when it changes and closes the dialog when
    // the entry finishes.
    std::function<void()> on_value_changed;
    std::function<void()> on_close;

private:
    void refuse(const QString& instruction);
    void close();

    Terminal& t_;
    KeypadDisplay display_{KeypadKind::Amount};
    QString caption_;
    bool closed_ = false;
};

} // namespace quil
