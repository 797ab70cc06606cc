#include "prompt/code_prompt.h"

#include "core/error.h"
#include "core/numbers.h"
#include "terminal/hall_settings.h"
#include "terminal/terminal.h"

namespace quil {

std::optional<PromptUser> find_user_code(Database& db, const QString& code, const QString& role)
{
    // The database narrows the rows; the exact comparison is made here.
    const Rows rows = db.select(QStringLiteral("SELECT username, pwd, bolum FROM Q_Userkontrol "
                                               "WHERE pwd = ? AND bolum = ?"),
                                {code, role});
    for (const Row& row : rows)
        if (row.text(QStringLiteral("pwd")) == code && row.text(QStringLiteral("bolum")) == role)
            return PromptUser{row.text(QStringLiteral("username")), row.text(QStringLiteral("pwd"))};
    return std::nullopt;
}

namespace {

struct ModeView {
    int mode;
    const char* caption;
    bool password;
};

const ModeView kModes[] = {
    {CodePrompt::WaiterCode, "Garson Kodunu Giriniz", true},
    {CodePrompt::Covers, "Kuver Sayısı Giriniz", false},
    {CodePrompt::AdminDiscount, "Yönetici Şifresi", true},
    {CodePrompt::AdminTransfer, "Yönetici Şifresi", true},
    {CodePrompt::ItemPrice, "Ürün Fiyatı Giriniz", false},
    {CodePrompt::ReturnQuantity, "iade Miktarı Giriniz", false},
    {CodePrompt::CloseBill, "Yönetici Şifresi", true},
    {CodePrompt::CoverPrice, "Kuver Fiyatı Giriniz", false},
    {CodePrompt::WaiterReopen, "Garson Kodunu Giriniz", true},
};

const ModeView* find_mode(int mode)
{
    for (const ModeView& view : kModes)
        if (view.mode == mode)
            return &view;
    return nullptr;
}

const QString kAdminFailure = QStringLiteral("Yönetici Şifresi Hatalı !!!");
constexpr double kHighestItemPrice = 5000000000.0;

} // namespace

CodePrompt::CodePrompt(Terminal& t) : t_(t)
{
    display_.on_auto_ok = [this] { ok(); };
}

void CodePrompt::show()
{
    closed_ = false;
    opening_table_ = mode_ == WaiterCode;
    display_.set_text(kKeypadRest);
    if (const ModeView* view = find_mode(mode_)) {
        caption_ = QString::fromUtf8(view->caption);
        password_echo_ = view->password;
    } else {
        caption_ = QStringLiteral("Kod");
        password_echo_ = false;
    }
    if (on_view_changed)
        on_view_changed();
}

void CodePrompt::ok()
{
    const QString text = display_.text();
    switch (mode_) {
    case WaiterCode:
        if (!check_code(kWaiterRole, QStringLiteral("Hatalı Garson Kodu !!!"), true))
            return;
        if (HallSettings::load(t_).flag(QStringLiteral("kuversor"))) {
            // Same prompt, now for the covers.
            mode_ = Covers;
            caption_ = QStringLiteral("Kuver Giriniz");
            password_echo_ = false;
            display_.set_text(kKeypadRest);
            if (on_view_changed)
                on_view_changed();
            return;
        }
        close();
        return;
    case Covers: {
        int covers = 0;
        try {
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
    case AdminDiscount:
        if (!check_code(kAdminRole, kAdminFailure, false))
            return;
        t_.ui.show_screen(Screen::indt_frm);
        close();
        return;
    case AdminTransfer:
    case CloseBill:
        if (check_code(kAdminRole, kAdminFailure, false))
            close();
        return;
    case ItemPrice:
        // A text that is no number ends here with a conversion error.
        if (num::parse(text) > kHighestItemPrice) {
            warn(QStringLiteral("Ürün Fiyatı 5000000000 den Büyük Olamaz !!!"));
            return;
        }
        close();
        return;
    case ReturnQuantity: {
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
    case CoverPrice:
        if (text == kKeypadRest) {
            t_.ui.message(QStringLiteral("Kuver Fiyatı Hatalı"));
            return;
        }
        close();
        return;
    case WaiterReopen:
        if (check_code(kWaiterRole, QStringLiteral("Garson Kodu Hatalı !!!"), true))
            close();
        return;
    default:
        return;
    }
}

void CodePrompt::cancel()
{
    display_.set_text(kKeypadRest);
    // A cancelled table opening leaves no table selected, also from the covers.
    if (mode_ == WaiterCode || opening_table_)
        t_.f.masano.clear();
    close();
}

bool CodePrompt::check_code(const QString& role, const QString& failure, bool sets_order_waiter)
{
    const std::optional<PromptUser> user = find_user_code(t_.db, display_.text(), role);
    if (!user) {
        t_.ui.message(failure, kWarningTitle, Ui::Icon::Warning);
        display_.set_text(kKeypadRest);
        return false;
    }
    t_.prompt_user = *user;
    if (sets_order_waiter)
        t_.order_waiter = user->username;
    return true;
}

void CodePrompt::warn(const QString& text) { t_.ui.message(text, kWarningTitle, Ui::Icon::Warning); }

void CodePrompt::close()
{
    closed_ = true;
    if (on_close)
        on_close();
}

} // namespace quil
