#pragma once

#include "core/keypad.h"

#include <QString>
#include <functional>
#include <optional>

namespace quil {

class Terminal;

// The amount-entry screen (indt_frm) without its widgets: a discount percentage
// typed on the keypad. Whoever shows it reads its answer once it has closed.
class AmountEntry {
public:
    explicit AmountEntry(Terminal& t);

    void show();   // FormShow: value "0", the percentage's caption
    void ok();     // btnGirisClick: closes when the value is from 0 to below 100
    void cancel(); // btnIptalClick ("Vazgeç"): value "0", closes

    KeypadDisplay& display() { return display_; }
    // The accepted display text; nothing when "Vazgeç" closed the entry.
    std::optional<QString> answer() const;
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
    QString caption_; // the screen's own title until its first showing
    bool closed_ = false;
    bool cancelled_ = false;
};

} // namespace quil
