/*
 * Drives a keypad prompt that asks for staff codes, covers, prices and quantities. show resets the
 * state and takes the caption and echo from the mode table. ok checks the display text for the
 * current mode, then either warns and stays open or closes. cancel marks the prompt cancelled and
 * closes it. A code is checked against the database, or against the terminal's menu users while
 * offline. A match is stored on the terminal, and in the waiter modes it also becomes the order
 * waiter. The widget follows through on_close and on_view_changed, and the caller reads answer
 * once the prompt has closed.
 */
#include "prompt/code_prompt.h"

#include "core/error.h"
#include "core/numbers.h"
#include "terminal/hall_settings.h"
#include "terminal/terminal.h"

#include <algorithm>

namespace quil {

std::optional<PromptUser> find_user_code(Database& db, const QString& code, const QString& role)
{
    // The database narrows the rows; the exact comparison is made here.
    const Rows rows = db.select(QStringLiteral("SELECT username, pwd, bolum FROM Q_Userkontrol "
                                               "WHERE pwd = ? AND bolum = ?"),
                                {code, role});
    // The first row that matches exactly gives the username and code; with no such row the result
    // is empty.
    for (const Row& row : rows)
        if (row.text(QStringLiteral("pwd")) == code && row.text(QStringLiteral("bolum")) == role)
            return PromptUser{row.text(QStringLiteral("username")), row.text(QStringLiteral("pwd"))};
    return std::nullopt;
}

// A cancelled prompt is always a refusal; otherwise the display text must parse to a number other
// than zero.
bool administrator_agreed(const std::optional<QString>& answer) { return answer && num::parse(*answer) != 0; }

namespace {

struct ModeView {
    PromptMode mode;
    const char* caption;
    bool password;
};

// Each mode's caption and whether the keypad hides what is typed; mode_view dereferences its
// search result, so every PromptMode must have a row here.
const ModeView kModes[] = {
    {PromptMode::WaiterCode, "Garson Kodunu Giriniz", true},
    {PromptMode::Covers, "Kuver Sayısı Giriniz", false},
    {PromptMode::AdminDiscount, "Yönetici Şifresi", true},
    {PromptMode::AdminTransfer, "Yönetici Şifresi", true},
    {PromptMode::ItemPrice, "Ürün Fiyatı Giriniz", false},
    {PromptMode::ReturnQuantity, "iade Miktarı Giriniz", false},
    {PromptMode::CloseBill, "Yönetici Şifresi", true},
    {PromptMode::CoverPrice, "Kuver Fiyatı Giriniz", false},
    {PromptMode::WaiterReopen, "Garson Kodunu Giriniz", true},
};

// Every mode has its line in kModes.
const ModeView& mode_view(PromptMode mode)
{
    return *std::find_if(std::begin(kModes), std::end(kModes),
                         [mode](const ModeView& view) { return view.mode == mode; });
}

const QString kAdminFailure = QStringLiteral("Yönetici Şifresi Hatalı !!!");
// Upper bound for ItemPrice, matching the warning's text.
constexpr double kHighestItemPrice = 5000000000.0;

} // namespace

CodePrompt::CodePrompt(Terminal& t) : t_(t)
{
    // An automatic OK from the display goes through the same checks as the button.
    display_.on_auto_ok = [this] { ok(); };
}

void CodePrompt::show()
{
    closed_ = false;
    cancelled_ = false;
    discount_.reset();
    // Remembered at show, so a cancel after moving on to the covers still clears the table.
    opening_table_ = mode_ == PromptMode::WaiterCode;
    display_.set_text(kKeypadRest);
    const ModeView& view = mode_view(mode_);
    caption_ = QString::fromUtf8(view.caption);
    password_echo_ = view.password;
    if (on_view_changed)
        on_view_changed();
}

void CodePrompt::ok()
{
    const QString text = display_.text();
    switch (mode_) {
    case PromptMode::WaiterCode:
        if (!check_code(kWaiterRole, QStringLiteral("Hatalı Garson Kodu !!!"), OrderWaiter::Set))
            return;
        if (HallSettings::load(t_).kuversor) {
            // Same prompt, now for the covers.
            mode_ = PromptMode::Covers;
            caption_ = QStringLiteral("Kuver Giriniz");
            password_echo_ = false;
            display_.set_text(kKeypadRest);
            if (on_view_changed)
                on_view_changed();
            return;
        }
        close();
        return;
    case PromptMode::Covers: {
        int covers = 0;
        try {
            // Text that is not an integer warns and keeps the prompt open; zero and negative
            // counts are refused after it.
            covers = num::parse_int(text);
        } catch (const ConversionError&) {
            warn(QStringLiteral("Kuver Sayısı Hatalı!!!"));
            return;
        }
        if (covers < 1) {
            warn(QStringLiteral("Kuver Sıfır Olamaz!!!"));
            return;
        }
        close();
        return;
    }
    case PromptMode::AdminDiscount:
        if (!check_code(kAdminRole, kAdminFailure, OrderWaiter::Kept))
            return;
        // The amount entry opens over the prompt, which closes after it.
        discount_ = t_.ui.run_amount_entry();
        close();
        return;
    case PromptMode::AdminTransfer:
    case PromptMode::CloseBill:
        if (check_code(kAdminRole, kAdminFailure, OrderWaiter::Kept))
            close();
        return;
    case PromptMode::ItemPrice:
        // A text that is no number ends here with a conversion error.
        if (num::parse(text) > kHighestItemPrice) {
            warn(QStringLiteral("Ürün Fiyatı 5000000000 den Büyük Olamaz !!!"));
            return;
        }
        close();
        return;
    case PromptMode::ReturnQuantity: {
        double quantity = 0;
        if (!num::try_parse(text, &quantity)) {
            warn(QStringLiteral("İade Sayısı Hatalı!!!"));
            return;
        }
        if (quantity <= 0) {
            warn(QStringLiteral("İade Sıfır Olamaz!!!"));
            return;
        }
        close();
        return;
    }
    case PromptMode::CoverPrice:
        // Only an untouched display is refused here, with a plain message rather than a warning.
        if (text == kKeypadRest) {
            t_.ui.message(QStringLiteral("Kuver Fiyatı Hatalı"));
            return;
        }
        close();
        return;
    case PromptMode::WaiterReopen:
        if (check_code(kWaiterRole, QStringLiteral("Garson Kodu Hatalı !!!"), OrderWaiter::Set))
            close();
        return;
    }
}

void CodePrompt::cancel()
{
    display_.set_text(kKeypadRest);
    // A cancelled table opening leaves no table selected, also from the covers.
    if (mode_ == PromptMode::WaiterCode || opening_table_)
        t_.selection.table.clear();
    cancelled_ = true;
    close();
}

std::optional<QString> CodePrompt::answer() const
{
    // Cancellation is checked first, so a cancelled AdminDiscount gives nothing whatever discount_
    // holds.
    if (cancelled_)
        return std::nullopt;
    if (mode_ == PromptMode::AdminDiscount)
        return discount_;
    return display_.text();
}

bool CodePrompt::check_code(const QString& role, const QString& failure, OrderWaiter order_waiter)
{
    // While the server is out of reach a code is checked against the users as last read.
    const std::optional<PromptUser> user =
        t_.offline() ? t_.menu.user(display_.text(), role) : find_user_code(t_.db, display_.text(), role);
    if (!user) {
        t_.ui.message(failure, kWarningTitle, Ui::Icon::Warning);
        // On failure the display is reset so the next code is typed fresh, and the prompt stays
        // open.
        display_.set_text(kKeypadRest);
        return false;
    }
    // Every successful check, administrators' included, replaces prompt_user.
    t_.prompt_user = *user;
    if (order_waiter == OrderWaiter::Set)
        t_.order_waiter = user->username;
    return true;
}

void CodePrompt::warn(const QString& text) { t_.ui.message(text, kWarningTitle, Ui::Icon::Warning); }

void CodePrompt::close()
{
    // closed_ is set before on_close runs, so the handler already sees closed() as true.
    closed_ = true;
    if (on_close)
        on_close();
}

} // namespace quil
