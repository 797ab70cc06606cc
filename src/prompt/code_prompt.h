#pragma once

#include "core/keypad.h"
#include "core/ui.h"
#include "terminal/carried_values.h"

#include <QString>
#include <functional>
#include <optional>

namespace quil {

class Database;
class Terminal;

// Role words of Q_Userkontrol.bolum.
inline const QString kWaiterRole = QStringLiteral("Garson");
inline const QString kAdminRole = QStringLiteral("Admin");

// The first staff row whose pwd is exactly `code` and whose bolum is exactly `role`
// (case and trailing blanks count, unlike the database's own comparison).
std::optional<PromptUser> find_user_code(Database& db, const QString& code, const QString& role);

// Whether an administrator-code prompt let the act go on: it was not cancelled and
// the code is not a number 0.
bool administrator_agreed(const std::optional<QString>& answer);

// The code and quantity prompt (sifresor_frm) without its widgets. The caller sets
// the mode, shows it and reads its answer once it has closed.
class CodePrompt {
public:
    explicit CodePrompt(Terminal& t);

    // The mode survives between showings; the prompt itself changes it only when a
    // waiter code goes on to the covers.
    void set_mode(PromptMode mode) { mode_ = mode; }
    PromptMode mode() const { return mode_; }

    void show();   // FormShow: display "0", caption and echo of the mode
    void ok();     // btnGirisClick (also run by the display reaching 14 characters)
    void cancel(); // btnIptalClick ("Vazgeç")

    KeypadDisplay& display() { return display_; }
    QString result() const { return display_.text(); }
    // The accepted display text, for AdminDiscount the amount entry's answer;
    // nothing when "Vazgeç" closed the prompt.
    std::optional<QString> answer() const;
    const QString& caption() const { return caption_; }
    bool password_echo() const { return password_echo_; }
    // Whether the prompt has finished since it was last shown.
    bool closed() const { return closed_; }

    // The widget closes the dialog when the prompt finishes and repaints its
    // caption and echo when a mode change alters them.
    std::function<void()> on_close;
    std::function<void()> on_view_changed;

private:
    enum class OrderWaiter {
        Set,  // the code's user becomes the waiter of the lines to come
        Kept, // an administrator's code leaves the waiter as it is
    };
    bool check_code(const QString& role, const QString& failure, OrderWaiter order_waiter);
    void warn(const QString& text);
    void close();

    Terminal& t_;
    KeypadDisplay display_{KeypadKind::Prompt};
    PromptMode mode_ = PromptMode::WaiterCode;
    QString caption_ = QStringLiteral("Kod");
    bool password_echo_ = false;
    bool closed_ = false;
    bool cancelled_ = false;
    bool opening_table_ = false;      // shown for a free table, even after going on to the covers
    std::optional<QString> discount_; // what the amount entry opened by AdminDiscount answered
};

} // namespace quil
