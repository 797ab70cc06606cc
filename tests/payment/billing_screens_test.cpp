// The billing screens driven through their named controls.
#include "app/anamenu_frm.h"
#include "billing_fixture.h"
#include "payment/billing_screens.h"
#include "payment/carisec_frm.h"
#include "payment/hizlihesap_frm.h"
#include "payment/indt_frm.h"
#include "payment/yenimusteri_frm.h"
#include "screen_driver.h"
#include "widget_app.h"
#include "widgets/qt_ui.h"
#include "widgets/touch_keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace quil;
using namespace quil::test;

namespace {

TEST(BillingScreens, AmountEntryScreen)
{
    widget_app();
    BillingFixture f;
    f.add_hall({});
    f.add_table("5", {{"waiter", "Ali"}, {"total", 80}, {"subtotal", 80}});
    f.select("5");
    indt_frm frm(f.t());
    // Text put in the display before showing is dropped, because show resets the display to 0.
    frm.entry().display().set_text("5");
    frm.show();
    auto* display = control<QLabel>(frm, "pnlSonuc");
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("indirim Oranını Giriniz"));
    // lblWhere shows table, hall and the bill total with two decimals.
    EXPECT_EQ(control<QLabel>(frm, "lblWhere")->text(), "Masa 5 · Salon · 80.00");
    EXPECT_EQ(display->text(), "0");

    click_all(frm, {"btnDokuz", "btnDokuz", "btnNokta", "btnDokuz", "btnDokuz"});
    EXPECT_EQ(display->text(), "99.99");
    // Giris accepts and hides the screen; the typed text is kept as entry().answer().
    click(frm, "btnGiris");
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(frm.entry().answer(), "99.99");

    frm.show();
    EXPECT_EQ(display->text(), "0") << "each showing starts from 0";
    // btnSifir1 appends two zeros, taking "1" to "100" in one press.
    click_all(frm, {"btnBir", "btnSifir1"});
    EXPECT_EQ(display->text(), "100");
    click(frm, "btnGiris");
    // 100 is refused with a warning dialog, and the screen stays open for a correction.
    EXPECT_TRUE(frm.isVisible()) << "100 is refused";
    ASSERT_EQ(f.tt.ui.dialogs.size(), 1u);
    EXPECT_EQ(f.tt.ui.dialogs[0].instruction, "Oran  100 ve 100 den Büyük Olamaz ");
    // GeriAl drops the last character (100 to 10); Sil then resets the display to 0.
    click(frm, "btnGeriAl");
    EXPECT_EQ(display->text(), "10");
    click(frm, "btnSil");
    EXPECT_EQ(display->text(), "0");
    // The first digit replaces the 0 rather than following it.
    click_all(frm, {"btnIki", "btnUc", "btnDort", "btnBes", "btnAlti", "btnYedi", "btnSekiz", "btnSifir"});
    EXPECT_EQ(display->text(), "23456780");
    // Iptal hides the screen, resets the display and leaves no answer.
    click(frm, "btnIptal");
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(display->text(), "0");
    EXPECT_EQ(frm.entry().answer(), std::nullopt);
}

TEST(BillingScreens, TheAmountEntryAnswersWhoeverOpenedIt)
{
    widget_app();
    BillingFixture f;
    QWidget main_screen;
    QtUi ui;
    // The billing screens are created as children of main_screen and found by object name.
    create_billing_screens(f.t(), ui, &main_screen);
    auto* screen = control<QDialog>(main_screen, "indt_frm");
    ASSERT_TRUE(screen);
    struct Case {
        QStringList keys;
        std::optional<QString> answer;
    };
    const Case cases[] = {
        {{"btnBir", "btnSifir", "btnNokta", "btnBes", "btnGiris"}, QString("10.5")},
        {{"btnDokuz", "btnIptal"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(' ').toStdString());
        // run_amount_entry blocks in the screen's own event loop. A zero-delay timer queued
        // beforehand fires inside that loop, once the screen is visible, and presses the keys. c,
        // captured by reference, is still alive then, because the call returns before the
        // iteration ends.
        QTimer::singleShot(0, screen, [&] {
            EXPECT_TRUE(screen->isVisible());
            click_all(*screen, c.keys);
        });
        EXPECT_EQ(ui.run_amount_entry(), c.answer);
        EXPECT_FALSE(screen->isVisible());
    }
}

TEST(BillingScreens, PaymentScreenClosesTheBillWithTheTappedCard)
{
    widget_app();
    // The same bill is closed once with the journal table gone and once normally.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failing" : "closing");
        BillingFixture f;
        f.add_hall({{"quilhesapkapat", 1}});
        f.add_table("5", {{"waiter", "Ali"}, {"Adsno", 3}, {"total", 80}, {"subtotal", 80}});
        f.add_line("5", "Kebap", 1, 80);
        int order = 0;
        // Three payment types are stored, but the list below shows only NAKIT and KREDI KARTI.
        for (const char* type : {"NAKIT", "KREDI", "KREDI KARTI"})
            f.insert("Q_odemetipi", {{"odemetipi", type}, {"POS", "1"}, {"SIRA", ++order}});
        if (fails)
            f.sql("DROP TABLE Q_bugs");
        f.select("5");
        hizlihesap_frm frm(f.t());
        frm.show();
        EXPECT_EQ(frm.windowTitle(), "Payment");
        EXPECT_EQ(control<QLabel>(frm, "lblWhere")->text(), "Masa 5 · Salon · 80.00");

        auto* cards = control<QListWidget>(frm, "DBAdvCardList1");
        ASSERT_EQ(cards->count(), 2);
        EXPECT_EQ(cards->item(0)->text(), "NAKIT");
        EXPECT_EQ(cards->item(1)->text(), "KREDI KARTI");
        EXPECT_GE(cards->visualItemRect(cards->item(1)).height(), 72) << "cards a finger can hit";
        // Tapping a card closes the bill with that payment type.
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, cards->visualItemRect(cards->item(1)).center());

        const QStringList cash = f.texts("SELECT * FROM Q_kasa_detay", {"Q_odemetipi", "Alacak"});
        EXPECT_EQ(frm.isVisible(), fails) << "a failed closing leaves the screen open";
        // A successful close writes one cash-desk line of 80 on KREDI KARTI and removes the order
        // line; a failed one writes no line and keeps the order line.
        EXPECT_EQ(cash, fails ? QStringList{} : QStringList{"KREDI KARTI|80"});
        EXPECT_EQ(f.line_count("5"), fails ? 1 : 0);
    }
}

// Without a title bar, the payment screen's own close leaves it as the close box
// does: no cash desk line, no account line, no journal row, the bill stays open.
TEST(BillingScreens, PaymentScreenCloseOnAKioskPostsNothing)
{
    widget_app();
    // On a full-screen station the payment screen draws its own title strip with a close button.
    FullScreenStation kiosk;
    BillingFixture f;
    f.add_hall({{"quilhesapkapat", 1}});
    f.add_table("5", {{"waiter", "Ali"}, {"Adsno", 3}, {"total", 80}, {"subtotal", 80}});
    f.add_line("5", "Kebap", 1, 80);
    int order = 0;
    for (const char* type : {"NAKIT", "KREDI KARTI", "YEMEK CEKI"})
        f.insert("Q_odemetipi", {{"odemetipi", type}, {"POS", "1"}, {"SIRA", ++order}});
    f.select("5");
    hizlihesap_frm frm(f.t());
    frm.show();
    EXPECT_EQ(control<QLabel>(frm, "lblTitleBar")->text(), "Payment");
    auto* close = control<QPushButton>(frm, "btnTitleClose");
    ASSERT_TRUE(close->isVisible());
    EXPECT_GE(close->height(), 48);
    // No button lies outside the screen.
    EXPECT_TRUE(buttons_outside(frm).isEmpty());
    auto* cards = control<QListWidget>(frm, "DBAdvCardList1");
    ASSERT_EQ(cards->count(), 3);
    EXPECT_TRUE(cards->viewport()->rect().contains(cards->visualItemRect(cards->item(2)))) << "the strip hides no card";

    // The close button rejects the screen, and none of the four posting tables gets a row.
    click(frm, "btnTitleClose");
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.result(), QDialog::Rejected);
    for (const char* table : {"Q_kasa_detay", "Q_Customer_details", "Q_bugs", "Q_Items_mov"})
        EXPECT_EQ(f.db().select(QStringLiteral("SELECT * FROM ") + table).size(), 0) << table;
    EXPECT_EQ(f.line_count("5"), 1);
}

TEST(BillingScreens, CustomerSelectionScreen)
{
    widget_app();
    BillingFixture f;
    f.insert("Q_Customer", {{"HESNO", "1"}, {"HESADI", "Zeki Usta"}, {"Grup", "MUSTERI"}});
    f.insert("Q_Customer", {{"HESNO", "2"}, {"HESADI", "Ali Bey"}, {"Grup", "VIP"}});
    f.insert("Q_Customer", {{"HESNO", "9"}, {"HESADI", "Salon Kasası"}, {"Grup", "Kasa"}});
    carisec_frm frm(f.t());
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Müşteri Seçimi"));
    auto* list = control<QTableWidget>(frm, "cxGrid1");
    // Two of the three customers are listed, Ali Bey first; the customer of group Kasa is not
    // shown.
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "Cari Unvan");
    EXPECT_EQ(list->item(0, 0)->text(), "Ali Bey");
    EXPECT_EQ(list->item(0, 1)->text(), "VIP");
    EXPECT_EQ(control<QPushButton>(frm, "btncip")->text(), "Cari Iptal");
    EXPECT_EQ(control<QPushButton>(frm, "SpeedButton1")->text(), "Yeni Cari");

    // Row 1 is Zeki Usta, and btn5 confirms the choice into the terminal's selection.
    list->selectRow(1);
    click(frm, "btn5");
    EXPECT_EQ(f.t().selection.customer, "Zeki Usta");
    EXPECT_FALSE(frm.isVisible());
}

TEST(BillingScreens, NewCustomerTypedOnTheKeyboard)
{
    widget_app();
    BillingFixture f;
    yenimusteri_frm frm(f.t());
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Yeni Müşteri Kaydı"));
    auto* unv = control<QLineEdit>(frm, "unv");
    auto* tel = control<QLineEdit>(frm, "tel");
    EXPECT_EQ(frm.focusWidget(), unv);
    EXPECT_TRUE(control<TouchKeyboard>(frm, "klamye")->isVisible());

    // Shift toggles and stays on until pressed again. Shift plus ş gives Ş, the next Shift turns
    // it off for ı and k, Shift again turns i into İ, then off for n and c. keyBack deletes the c
    // before ç, leaving "Şık İnç".
    click_all(frm, {"keyShift", QStringLiteral("key_ş"), "keyShift", QStringLiteral("key_ı"), "key_k", "keySpace",
                    "keyShift", "key_i", "keyShift", "key_n", "key_c", "keyBack", QStringLiteral("key_ç")});
    EXPECT_EQ(unv->text(), QStringLiteral("Şık İnç"));
    tel->setFocus();
    // After the focus moves, the keys type into tel.
    click_all(frm, {"key_0", "key_5", "key_5"});
    EXPECT_EQ(tel->text(), "055");
    EXPECT_EQ(unv->text(), QStringLiteral("Şık İnç")) << "the keyboard follows the focused field";

    // btn1 saves the customer in group MUSTERI, with the phone number used as both HESNO and
    // muhasebekodu.
    click(frm, "btn1");
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(f.texts("SELECT * FROM Q_Customer", {"HESNO", "HESADI", "Grup", "muhasebekodu"}),
              QStringList{QStringLiteral("055|Şık İnç|MUSTERI|055")});

    frm.show();
    EXPECT_TRUE(unv->text().isEmpty() && tel->text().isEmpty()) << "each showing starts empty";
    // An empty name is refused, and the focus returns to the name field.
    click(frm, "btn1");
    EXPECT_TRUE(frm.isVisible()) << "a name is required";
    EXPECT_EQ(frm.focusWidget(), unv);
    click(frm, "AdvGlowButton1");
    EXPECT_FALSE(frm.isVisible());
}

TEST(BillingScreens, TurkishUpperCase)
{
    // Dotted i becomes İ and dotless ı becomes I; the other letters take their plain capitals.
    EXPECT_EQ(turkish_upper(QStringLiteral("iığüşöç")), QStringLiteral("İIĞÜŞÖÇ"));
}

TEST(BillingScreens, ExtendedRowReachesCoversAndCoverPrice)
{
    widget_app();
    Settings settings;
    // extended_buttons makes the menu's extra row available, holding kuv_ed and ktp.
    settings.extended_buttons = true;
    TestTerminal tt(TestTerminal::default_station(), settings);
    tt.sql("INSERT INTO Q_Admin (hall_name, takeaway, onodeme) VALUES ('Salon', 0, 1)");
    tt.sql("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter, pax, subtotal, total, kuv_tut) "
           "VALUES ('Salon', '5', 1, 'Ali', 2, 10, 10, 0)");
    tt.sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteAdi, adet, total) VALUES ('Salon', '5', 'Su', 1, 10)");
    anamenu_frm frm(tt.t());
    frm.show_for("Salon");
    tt.t().selection.table = "5";
    reload_selected_table(tt.t());
    rebuild_grid(tt.t());
    for (const char* name : {"kuv_ed", "ktp"})
        EXPECT_TRUE(control<QPushButton>(frm, name)->isVisibleTo(&frm)) << name;
    click(frm, "kuv_ed");
    click(frm, "ktp");
    // Each button opens its own prompt, covers first and then cover price, in click order.
    EXPECT_EQ(tt.ui.prompts, (std::vector<PromptMode>{PromptMode::Covers, PromptMode::CoverPrice}));
}

} // namespace
