/*
 * Drives CodePrompt through its keypad display against a TestTerminal seeded with staff codes and
 * two halls. The fixture types codes and numbers the way the keypad would, presses OK, and reads
 * the outcome from prompt.closed, result and answer, from the terminal's order_waiter, prompt_user
 * and selection, and from the messages recorded in tt.ui. The cases cover code checks per mode,
 * number checks, the step from a waiter code to covers, cancelling, the automatic check at
 * fourteen characters, and what show resets.
 */
#include "core/error.h"
#include "prompt/code_prompt.h"
#include "test_terminal.h"

#include <gtest/gtest.h>

using namespace quil;
using quil::test::TestTerminal;

namespace {

// Staff codes and two halls: Salon asks the covers, Bahçe does not.
class PromptTest : public ::testing::Test {
protected:
    PromptTest()
    {
        // The rows are chosen for edge cases: Küçük's role differs from Garson only in letter
        // case, Boşluk's stored code ends in a blank, Şef and Selin share 3333 under different
        // roles, and Uzun's code is fourteen digits long.
        const QVariantList users[] = {
            {"Ahmet", "1111", "Garson"}, {"Ayşe", "2222", "Garson"},  {"Müdür", "9999", "Admin"},
            {"Kasa", "7777", "Kasiyer"}, {"Küçük", "4444", "garson"}, {"Boşluk", "5555 ", "Garson"},
            {"Şef", "3333", "Admin"},    {"Selin", "3333", "Garson"}, {"Uzun", "12345678901234", "Garson"},
        };
        for (const QVariantList& user : users)
            tt.sql("INSERT INTO Q_Userkontrol (username, pwd, bolum) VALUES (?, ?, ?)", user);
        // kuversor 1 marks Salon as the hall that goes on to ask for covers after a waiter code.
        tt.sql("INSERT INTO Q_Admin (hall_name, kuversor, takeaway) VALUES ('Salon', 1, 0)");
        tt.sql("INSERT INTO Q_Admin (hall_name, kuversor, takeaway) VALUES ('Bahçe', 0, 0)");
        // Bahçe is the default, so an accepted waiter code closes the prompt at once unless a test
        // switches halls.
        t().selection.hall = "Bahçe";
    }

    Terminal& t() { return tt.t(); }

    void show(PromptMode mode)
    {
        prompt.set_mode(mode);
        prompt.show();
    }
    // Types each text on the keypad so that the display shows it ("00..." with the
    // double-zero key, "0." with the full stop on the resting zero); "OK" presses OK.
    void enter(const QStringList& steps)
    {
        for (QString step : steps) {
            if (step == "OK") {
                prompt.ok();
                continue;
            }
            // A single "0" pressed on the resting zero leaves "0", so texts that start with 00
            // need the double-zero key.
            if (step.startsWith("00")) {
                prompt.display().press("00");
                step.remove(0, 2);
            } else if (step.startsWith("0.")) {
                // The display already rests at "0", so only the full stop is pressed.
                step.remove(0, 1);
            }
            for (QChar c : step)
                prompt.display().press(QString(c));
        }
    }
    QStringList message_texts() const
    {
        QStringList texts;
        for (const auto& shown : tt.ui.messages)
            texts.append(shown.text);
        return texts;
    }

    TestTerminal tt;
    CodePrompt prompt{tt.t()};
};

} // namespace

TEST_F(PromptTest, CodeChecks)
{
    struct Case {
        PromptMode mode;
        QString code;
        bool accepted;
        QString failure;
        QString order_waiter; // after an accepted waiter code
    };
    const QString admin_failure = "Yönetici Şifresi Hatalı !!!";
    const Case cases[] = {
        {PromptMode::WaiterCode, "1111", true, "", "Ahmet"},
        {PromptMode::WaiterCode, "9999", false, "Hatalı Garson Kodu !!!", ""},
        {PromptMode::WaiterCode, "7777", false, "Hatalı Garson Kodu !!!", ""}, // another role
        {PromptMode::WaiterCode, "4444", false, "Hatalı Garson Kodu !!!", ""}, // role differs in case only
        {PromptMode::WaiterCode, "5555", false, "Hatalı Garson Kodu !!!", ""}, // stored code has a trailing blank
        {PromptMode::WaiterCode, "3333", true, "", "Selin"},                   // shared code, one waiter row
        {PromptMode::WaiterReopen, "2222", true, "", "Ayşe"},
        {PromptMode::WaiterReopen, "9999", false, "Garson Kodu Hatalı !!!", ""},
        {PromptMode::WaiterReopen, "0", false, "Garson Kodu Hatalı !!!", ""},
        {PromptMode::AdminTransfer, "9999", true, "", ""},
        {PromptMode::AdminTransfer, "1111", false, admin_failure, ""},
        {PromptMode::CloseBill, "9999", true, "", ""},
        {PromptMode::CloseBill, "1111", false, admin_failure, ""},
        {PromptMode::AdminDiscount, "1111", false, admin_failure, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from no messages and no order waiter, so only an accepted waiter code
        // can set order_waiter.
        SCOPED_TRACE(QString("mode %1 code %2").arg(int(c.mode)).arg(c.code).toStdString());
        tt.ui.messages.clear();
        t().order_waiter.clear();
        show(c.mode);
        enter({c.code, "OK"});
        EXPECT_EQ(prompt.closed(), c.accepted);
        EXPECT_EQ(t().order_waiter, c.order_waiter);
        if (c.accepted) {
            EXPECT_TRUE(tt.ui.messages.empty());
            // Both the display result and the answer carry the accepted code.
            EXPECT_EQ(prompt.result(), c.code);
            EXPECT_EQ(prompt.answer(), c.code);
        } else {
            ASSERT_EQ(tt.ui.messages.size(), 1u);
            EXPECT_EQ(tt.ui.messages[0].text, c.failure);
            EXPECT_EQ(tt.ui.messages[0].title, kWarningTitle);
            EXPECT_EQ(tt.ui.messages[0].icon, Ui::Icon::Warning);
            // A refused code resets the display to "0" rather than leaving the wrong code on it.
            EXPECT_EQ(prompt.result(), "0");
        }
    }
}

TEST_F(PromptTest, MatchedUserRowIsPublished)
{
    show(PromptMode::WaiterCode);
    enter({"3333", "OK"});
    // In waiter mode the shared code 3333 matches Selin's Garson row, and in administrator mode it
    // matches Şef's Admin row.
    EXPECT_EQ(t().prompt_user.username, "Selin");
    EXPECT_EQ(t().prompt_user.pwd, "3333");
    show(PromptMode::AdminTransfer);
    enter({"3333", "OK"});
    EXPECT_EQ(t().prompt_user.username, "Şef");
    EXPECT_EQ(t().order_waiter, "Selin"); // an administrator code leaves the order waiter
}

TEST_F(PromptTest, AdministratorCodeForDiscountOpensAmountEntryBeforeClosing)
{
    bool open_while_amount_entry_shows = false;
    std::optional<QString> typed = "12.5";
    // Records whether the prompt was still open when the amount entry came up, and answers with
    // whatever typed currently holds.
    tt.ui.on_amount_entry = [&] {
        open_while_amount_entry_shows = !prompt.closed();
        return typed;
    };
    show(PromptMode::AdminDiscount);
    enter({"1111", "OK"});
    // A waiter code fails the administrator check, so no amount entry is shown.
    EXPECT_EQ(tt.ui.amount_entries, 0);
    enter({"9999", "OK"});
    EXPECT_EQ(tt.ui.amount_entries, 1);
    EXPECT_TRUE(open_while_amount_entry_shows);
    EXPECT_TRUE(prompt.closed());
    EXPECT_EQ(prompt.result(), "9999");
    // The result keeps the administrator code while the answer is the typed amount.
    EXPECT_EQ(prompt.answer(), "12.5") << "the prompt answers what the amount entry answered";

    // "Vazgeç" on the amount entry leaves the prompt without an answer.
    typed = std::nullopt;
    show(PromptMode::AdminDiscount);
    enter({"9999", "OK"});
    EXPECT_TRUE(prompt.closed());
    EXPECT_EQ(prompt.answer(), std::nullopt);
}

TEST_F(PromptTest, NumberChecks)
{
    struct Case {
        PromptMode mode;
        QString typed;
        bool accepted;
        QString message;
        QString title;
    };
    const Case cases[] = {
        {PromptMode::Covers, "2", true, "", ""},
        {PromptMode::Covers, "007", true, "", ""},
        {PromptMode::Covers, "0", false, "Kuver Sıfır Olamaz!!!", kWarningTitle},
        {PromptMode::Covers, "2.", false, "Kuver Sayısı Hatalı!!!", kWarningTitle},
        {PromptMode::Covers, "1.5", false, "Kuver Sayısı Hatalı!!!", kWarningTitle},
        {PromptMode::ItemPrice, "5000000000", true, "", ""},
        {PromptMode::ItemPrice, "5000000001", false, "Ürün Fiyatı 5000000000 den Büyük Olamaz !!!", kWarningTitle},
        {PromptMode::ItemPrice, "12.5", true, "", ""},
        {PromptMode::ReturnQuantity, "2", true, "", ""},
        {PromptMode::ReturnQuantity, "0.5", true, "", ""},
        {PromptMode::ReturnQuantity, "0", false, "İade Sıfır Olamaz!!!", kWarningTitle},
        {PromptMode::CoverPrice, "0", false, "Kuver Fiyatı Hatalı", ""},
        {PromptMode::CoverPrice, "00", true, "", ""},
        {PromptMode::CoverPrice, "0.", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("mode %1 text %2").arg(int(c.mode)).arg(c.typed).toStdString());
        tt.ui.messages.clear();
        show(c.mode);
        enter({c.typed, "OK"});
        EXPECT_EQ(prompt.closed(), c.accepted);
        // A refused number stays on the display for correction.
        EXPECT_EQ(prompt.result(), c.typed);
        if (c.accepted) {
            EXPECT_TRUE(tt.ui.messages.empty());
        } else {
            ASSERT_EQ(tt.ui.messages.size(), 1u);
            EXPECT_EQ(tt.ui.messages[0].text, c.message);
            EXPECT_EQ(tt.ui.messages[0].title, c.title);
            EXPECT_EQ(tt.ui.messages[0].icon, c.title.isEmpty() ? Ui::Icon::None : Ui::Icon::Warning);
        }
    }
}

// The keypad types one full stop at most; a display text that is no number all the
// same (set here directly) is refused: a return quantity with its message, a price
// with a conversion error.
TEST_F(PromptTest, TextThatIsNoNumberIsRefusedAndStaysOpen)
{
    show(PromptMode::ReturnQuantity);
    // set_text goes around the keypad, which would never type a second full stop.
    prompt.display().set_text("1..2");
    prompt.ok();
    EXPECT_FALSE(prompt.closed());
    ASSERT_EQ(tt.ui.messages.size(), 1u);
    EXPECT_EQ(tt.ui.messages[0].text, "İade Sayısı Hatalı!!!");

    show(PromptMode::ItemPrice);
    prompt.display().set_text("1..2");
    // For a price the conversion error escapes ok() instead of becoming a message, and the prompt
    // stays open with the text unchanged.
    EXPECT_THROW(prompt.ok(), ConversionError);
    EXPECT_FALSE(prompt.closed());
    EXPECT_EQ(prompt.result(), "1..2");
}

TEST_F(PromptTest, WaiterCodeGoesOnToCoversWhereTheHallAsks)
{
    t().selection.hall = "Salon";
    show(PromptMode::WaiterCode);
    // With a hall that asks for covers, the prompt first asks for the waiter code with hidden
    // echo.
    EXPECT_EQ(prompt.caption(), "Garson Kodunu Giriniz");
    EXPECT_TRUE(prompt.password_echo());
    enter({"1111", "OK"});
    EXPECT_FALSE(prompt.closed());
    EXPECT_EQ(prompt.mode(), PromptMode::Covers);
    // Reached this way, the covers caption differs from the one shown when Covers mode is opened
    // directly (see ShowSetsCaptionEchoAndDisplay).
    EXPECT_EQ(prompt.caption(), "Kuver Giriniz");
    EXPECT_FALSE(prompt.password_echo());
    EXPECT_EQ(prompt.result(), "0");
    // The waiter is already recorded before the covers are entered.
    EXPECT_EQ(t().order_waiter, "Ahmet");

    // Pressing OK on the resting "0" gives the zero-covers refusal, and the prompt stays open.
    enter({"OK"});
    ASSERT_EQ(message_texts(), QStringList{"Kuver Sıfır Olamaz!!!"});
    EXPECT_FALSE(prompt.closed());
    enter({"2", "OK"});
    EXPECT_TRUE(prompt.closed());
    EXPECT_EQ(prompt.result(), "2");
}

TEST_F(PromptTest, VazgecGivesZero)
{
    struct Case {
        const char* what;
        QString hall;
        PromptMode mode;
        QStringList before;
        bool empties_table;
    };
    const Case cases[] = {
        {"waiter code for a free table", "Bahçe", PromptMode::WaiterCode, {"11"}, true},
        {"covers after the waiter code", "Salon", PromptMode::WaiterCode, {"1111", "OK", "3"}, true},
        {"covers field", "Salon", PromptMode::Covers, {"3"}, false},
        {"waiter code before order entry", "Bahçe", PromptMode::WaiterReopen, {"22"}, false},
        {"administrator code", "Bahçe", PromptMode::AdminTransfer, {"99"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t().selection.hall = c.hall;
        // The table is set before each case so the check below can see whether cancelling emptied
        // it.
        t().selection.table = "7    ";
        show(c.mode);
        enter(c.before);
        prompt.cancel();
        EXPECT_TRUE(prompt.closed());
        EXPECT_EQ(prompt.result(), "0");
        EXPECT_EQ(prompt.answer(), std::nullopt);
        // Only cancelling a prompt opened in waiter-code mode for a free table empties the
        // selected table, including at the covers step reached from it; other modes keep it.
        EXPECT_EQ(t().selection.table, c.empties_table ? "" : "7    ");
    }
}

TEST_F(PromptTest, FourteenthCharacterChecksAtOnce)
{
    show(PromptMode::WaiterReopen);
    // Thirteen characters are not checked yet.
    enter({"1234567890123"});
    EXPECT_FALSE(prompt.closed());
    // The fourteenth character runs OK without a press, and Uzun's fourteen-digit code is
    // accepted.
    enter({"4"});
    EXPECT_TRUE(prompt.closed());
    EXPECT_EQ(t().order_waiter, "Uzun");

    // A wrong fourteen-digit code is refused at once and the display starts again.
    show(PromptMode::WaiterCode);
    enter({"99999999999999"});
    EXPECT_EQ(message_texts(), QStringList{"Hatalı Garson Kodu !!!"});
    // After the automatic refusal the display is back at its resting "0".
    EXPECT_EQ(prompt.result(), "0");
}

TEST_F(PromptTest, ShowSetsCaptionEchoAndDisplay)
{
    struct Case {
        PromptMode mode;
        QString caption;
        bool password;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        // A leftover "123" shows that show resets the display to "0" whatever it held.
        prompt.display().set_text("123");
        show(c.mode);
        EXPECT_EQ(prompt.caption(), c.caption) << int(c.mode);
        EXPECT_EQ(prompt.password_echo(), c.password) << int(c.mode);
        EXPECT_EQ(prompt.result(), "0") << int(c.mode);
        EXPECT_FALSE(prompt.closed()) << int(c.mode);
    }
}
