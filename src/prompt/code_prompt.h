#pragma once

#include "core/keypad.h"
#include "terminal/working_fields.h"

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

// The code and quantity prompt (sifresor_frm) without its widgets. The caller sets
// the mode, shows it and reads the display text once it has closed ("0": cancelled).
class CodePrompt {
public:
    enum Mode {
        WaiterCode = 100,    // opening a free table; may go on to the covers
        Covers = 200,        // a whole number of at least 1
        AdminDiscount = 300, // administrator code, then the amount entry
        AdminTransfer = 401, // administrator code before a bill transfer
        ItemPrice = 501,     // open-price item, at most 5 000 000 000
        ReturnQuantity = 601,
        CloseBill = 4048,    // administrator code before closing a bill
        CoverPrice = 9991,   // anything but "0"
        WaiterReopen = 9992, // waiter code before order entry
    };

    explicit CodePrompt(Terminal& t);

    // The mode survives between showings; the prompt itself changes it only when a
    // waiter code goes on to the covers.
    void set_mode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }

    void show();   // FormShow: display "0", caption and echo of the mode
    void ok();     // btnGirisClick (also run by the display reaching 14 characters)
    void cancel(); // btnIptalClick ("Vazgeç")

    KeypadDisplay& display() { return display_; }
    QString result() const { return display_.text(); }
    const QString& caption() const { return caption_; }
    bool password_echo() const { return password_echo_; }
    // Whether the prompt has finished since it was last shown.
    bool closed() const { return closed_; }

    // The widget closes the dialog when the prompt finishes and repaints its
    // caption and echo when a mode change alters them.
    std::function<void()> on_close;
    std::function<void()> on_view_changed;

private:
    bool check_code(const QString& role, const QString& failure, bool sets_order_waiter);
    void warn(const QString& text);
    void close();

    Terminal& t_;
    KeypadDisplay display_{KeypadKind::Prompt};
    int mode_ = WaiterCode;
    QString caption_ = QStringLiteral("Kod");
    bool password_echo_ = false;
    bool closed_ = false;
    bool opening_table_ = false; // shown for a free table, even after going on to the covers
};

} // namespace quil
