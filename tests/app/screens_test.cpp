/*
 * Drives the code prompt (`sifresor_frm`) and the sign-in screen (`login_frm`) through their
 * on-screen keys and the physical keyboard. The tests check captions, echo mode, display text,
 * dialog result and the ports a sign-in hands to its callback. `add_staff` seeds one waiter, one
 * administrator, a hall that asks for covers and a take-away point. `station_on` builds a station
 * on a given hall, optionally with a fixed waiter, and `press` turns key captions into the
 * keypad's button names. The display starts at "0", and the first digit replaces it.
 */
#include "prompt/login_frm.h"
#include "prompt/sifresor_frm.h"
#include "screen_driver.h"
#include "test_terminal.h"
#include "widget_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

// Salon has covers on (kuversor 1), so a good waiter code leads on to the covers question. Its
// port COM3 has no alias and is passed on as it is; Paket has no port and is passed on as an empty
// string.
void add_staff(TestTerminal& tt)
{
    tt.sql("INSERT INTO Q_Userkontrol (username, pwd, bolum) VALUES ('Ahmet', '1111', 'Garson')");
    tt.sql("INSERT INTO Q_Userkontrol (username, pwd, bolum) VALUES ('Müdür', '9999', 'Admin')");
    tt.sql("INSERT INTO Q_Admin (hall_name, takeaway, kuversor, which_port) VALUES ('Salon', 0, 1, 'COM3')");
    tt.sql("INSERT INTO Q_Admin (hall_name, takeaway, kuversor) VALUES ('Paket', 1, 0)");
}

// A staffed station that opens on `hall`; with `waiter` it signs that waiter in
// without a code.
std::unique_ptr<TestTerminal> station_on(const QString& hall, const QString& waiter = {})
{
    widget_app();
    StationConfig station = TestTerminal::default_station();
    station.ppos = hall;
    station.gar = waiter;
    auto tt = std::make_unique<TestTerminal>(station);
    add_staff(*tt);
    return tt;
}

// Presses the keypad keys of `keys` ("00" is one key).
void press(QWidget& screen, const QStringList& keys)
{
    for (const QString& key : keys)
        click(screen, key == "." ? QString("key_dot") : "key_" + key);
}

} // namespace

TEST(PromptScreen, KeysCaptionEchoAndResult)
{
    widget_app();
    TestTerminal tt;
    add_staff(tt);
    tt.t().selection.hall = "Salon";
    sifresor_frm frm(tt.t());
    auto* display = control<QLineEdit>(frm, "PnlSonuc");
    auto* caption = control<QLabel>(frm, "lblCaption");
    EXPECT_EQ(control<QPushButton>(frm, "btnIptal")->text(), "Vazgeç");
    EXPECT_EQ(control<QPushButton>(frm, "btnGiris")->text(), "OK");

    // Waiter-code mode hides the digits and starts the display at "0".
    frm.prepare(PromptMode::WaiterCode);
    EXPECT_EQ(caption->text(), "Garson Kodunu Giriniz");
    EXPECT_EQ(display->echoMode(), QLineEdit::Password);
    EXPECT_EQ(display->text(), "0");

    press(frm, {"9", "9", "9", "9"});
    EXPECT_EQ(display->text(), "9999");
    // 9999 belongs to an administrator, so it is refused as a waiter code: one message, and the
    // display goes back to "0".
    click(frm, "btnGiris");
    ASSERT_EQ(tt.ui.messages.size(), 1u);
    EXPECT_EQ(tt.ui.messages[0].text, "Hatalı Garson Kodu !!!");
    EXPECT_EQ(display->text(), "0");

    press(frm, {"1", "1", "1", "1"});
    click(frm, "btnGiris");
    // The hall asks the covers: same screen, plain digits.
    EXPECT_EQ(caption->text(), "Kuver Giriniz");
    EXPECT_EQ(display->echoMode(), QLineEdit::Normal);
    // Still open after the waiter code, because the same dialog now asks for covers.
    EXPECT_EQ(frm.result(), 0);
    press(frm, {"2", "5"});
    // `btnGeriAl` drops the last digit, so "25" becomes "2" before OK accepts it.
    click(frm, "btnGeriAl");
    click(frm, "btnGiris");
    EXPECT_EQ(frm.result(), int(QDialog::Accepted));
    EXPECT_EQ(frm.prompt().result(), "2");

    frm.prepare(PromptMode::ReturnQuantity);
    EXPECT_EQ(display->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(caption->text(), "iade Miktarı Giriniz");
    // "." after the starting "0" keeps the zero, giving "0.5".
    press(frm, {".", "5"});
    EXPECT_EQ(display->text(), "0.5");
    click(frm, "btnSil");
    EXPECT_EQ(display->text(), "0");
    // Unlike a single digit, "00" on a fresh display does not replace the zero-reset display text
    // but shows as "00".
    press(frm, {"00"});
    EXPECT_EQ(display->text(), "00");
    // Cancelling yields "0", whatever the display held.
    click(frm, "btnIptal");
    EXPECT_EQ(frm.prompt().result(), "0");
}

// Under its caption the prompt names the table it asks for, with the bill's amount
// once the table's row is loaded; the row of a table touched before is no amount of
// this one.
TEST(PromptScreen, NamesTheTableItAsksFor)
{
    widget_app();
    TestTerminal tt;
    add_staff(tt);
    sifresor_frm frm(tt.t());
    auto* where = control<QLabel>(frm, "lblWhere");
    // Rows made from a bare SELECT need no table. `table_3` stands for a row left from another
    // table than the one selected.
    const Row table_4 = tt.t().db.first("SELECT '4' AS Masa, 1450.5 AS subtotal");
    const Row table_3 = tt.t().db.first("SELECT '3' AS Masa, 1450.5 AS subtotal");
    const struct {
        const char* what;
        QString table;
        Row row;
        PromptMode mode;
        QString shown; // empty: the line is hidden
    } cases[] = {
        {"new table", "4    ", Row(), PromptMode::WaiterCode, "Masa 4 · Salon"},
        {"row of another table", "4    ", table_3, PromptMode::Covers, "Masa 4 · Salon"},
        {"manager code on an open bill", "4    ", table_4, PromptMode::CloseBill, "Masa 4 · Salon · 1,450.50"},
        {"no table", "", table_4, PromptMode::ItemPrice, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tt.t().selection.hall = "Salon";
        tt.t().selection.table = c.table;
        tt.t().selection.row = c.row;
        frm.prepare(c.mode);
        // Shown, because `isVisible` is false for any child of a hidden window.
        frm.show();
        EXPECT_EQ(where->isVisible(), !c.shown.isEmpty());
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(where->text(), c.shown);
        }
        EXPECT_NE(control<QLabel>(frm, "lblCaption")->text(), where->text()) << "the caption stays the mode's";
        frm.hide();
    }
}

TEST(PromptScreen, PhysicalKeyboardTypesThroughTheKeypadRules)
{
    widget_app();
    TestTerminal tt;
    add_staff(tt);
    sifresor_frm frm(tt.t());
    frm.prepare(PromptMode::CoverPrice);
    auto* display = control<QLineEdit>(frm, "PnlSonuc");
    // Starting from "0", the "0" changes nothing, 'a' is ignored, and "1" replaces the zero,
    // giving "12.5".
    QTest::keyClicks(&frm, "0a12.5");
    EXPECT_EQ(display->text(), "12.5");
    QTest::keyClick(&frm, Qt::Key_Backspace);
    EXPECT_EQ(display->text(), "12.");
    // Escape cancels like `btnIptal`: the result is "0" and the prompt reports closed.
    QTest::keyClick(&frm, Qt::Key_Escape);
    EXPECT_EQ(frm.prompt().result(), "0");
    EXPECT_TRUE(frm.prompt().closed());
}

TEST(SignInScreen, HallListCodeAndOk)
{
    // Teras is not in Q_Admin, yet the editable hall box still shows it as the current text; the
    // list holds only Salon, because Paket is take-away.
    const auto station = station_on("Teras");
    TestTerminal& tt = *station;
    QStringList touched;
    login_frm frm(tt.t(), [&](const QString& port) { touched.append(port); });
    frm.prepare();
    auto* halls = control<QComboBox>(frm, "edt1");
    auto* code = control<QLineEdit>(frm, "sifre_ed");
    EXPECT_EQ(halls->count(), 1);
    EXPECT_EQ(halls->itemText(0), "Salon");
    EXPECT_EQ(halls->currentText(), "Teras");
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    EXPECT_EQ(code->text(), "0");
    // The sign-in keypad has no full-stop key.
    EXPECT_FALSE(frm.findChild<QPushButton*>("key_dot"));

    // An administrator code is refused: the display resets, the dialog stays open and no port is
    // touched.
    press(frm, {"9", "9", "9", "9"});
    click(frm, "btnGiris");
    EXPECT_EQ(code->text(), "0");
    EXPECT_EQ(frm.result(), 0);
    EXPECT_TRUE(touched.isEmpty());

    halls->setCurrentIndex(0);
    press(frm, {"1", "1", "1", "1"});
    // Accepted after choosing Salon: the code stays on the display, and ports come in hall order,
    // COM3 then Paket's empty one.
    click(frm, "btnGiris");
    EXPECT_EQ(frm.result(), int(QDialog::Accepted));
    EXPECT_EQ(frm.hall(), "Salon");
    EXPECT_EQ(code->text(), "1111");
    EXPECT_EQ(touched, (QStringList{"COM3", ""}));
}

TEST(SignInScreen, StationWaiterSkipsTheCode)
{
    const auto station = station_on("Salon", "Ahmet");
    TestTerminal& tt = *station;
    login_frm frm(tt.t(), [](const QString&) {});
    // With a station waiter, `run` returns true without showing the screen.
    EXPECT_TRUE(frm.run()); // returns at once, no modal loop
    EXPECT_EQ(frm.hall(), "Salon");
    EXPECT_FALSE(frm.isVisible());
}

// A till's numeric keypad types the code wherever the keyboard focus is: on the
// field that takes it when the screen shows, on the hall box, on the display.
TEST(SignInScreen, TypedDigitsBackspaceAndEnterGoToTheCodeNotTheHall)
{
    const auto station = station_on("Salon");
    TestTerminal& tt = *station;
    login_frm frm(tt.t(), [](const QString&) {});
    frm.prepare();
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    auto* halls = control<QComboBox>(frm, "edt1");
    auto* code = control<QLineEdit>(frm, "sifre_ed");
    ASSERT_TRUE(QApplication::focusWidget());

    // Each target gets "12" and then Backspace, which should add one "1" to the code. A display of
    // "0" counts as empty, so the code grows 1, 11, 111, 1111 over the four fields while the hall
    // stays Salon.
    for (QWidget* field : {QApplication::focusWidget(), static_cast<QWidget*>(halls),
                           static_cast<QWidget*>(halls->lineEdit()), static_cast<QWidget*>(code)}) {
        SCOPED_TRACE(field->metaObject()->className());
        const QString before = code->text() == "0" ? QString() : code->text();
        QTest::keyClicks(field, "12");
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(code->text(), before + "1");
        EXPECT_EQ(halls->currentText(), "Salon");
    }
    QTest::keyClick(halls, Qt::Key_Return);
    // Enter on the hall box submits the 1111 built up above.
    EXPECT_EQ(frm.result(), int(QDialog::Accepted)) << "Enter signs in with 1111";
}

TEST(PromptScreen, TypedKeysOnTheFocusedDisplayGoThroughTheKeypad)
{
    widget_app();
    TestTerminal tt;
    add_staff(tt);
    sifresor_frm frm(tt.t());
    frm.prepare(PromptMode::CoverPrice);
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    // Keys sent to whatever holds the focus: "125" minus one is "12", and Enter closes with it.
    QTest::keyClicks(focused, "125");
    QTest::keyClick(focused, Qt::Key_Backspace);
    EXPECT_EQ(text_of(frm, "PnlSonuc"), "12");
    QTest::keyClick(focused, Qt::Key_Enter);
    EXPECT_TRUE(frm.prompt().closed());
    EXPECT_EQ(frm.prompt().result(), "12");
}

// A display holding a full stop takes no second one, from the keys on screen or the
// keyboard; the sign-in, which has no "." key, takes none typed either.
TEST(KeypadScreens, ASecondFullStopIsRefused)
{
    const auto station = station_on("Salon");
    TestTerminal& tt = *station;
    sifresor_frm prompt(tt.t());
    prompt.prepare(PromptMode::ItemPrice);
    // The second "." is refused, leaving "1.5"; the typed "." is refused too and only "5" is
    // added.
    press(prompt, {"1", ".", "5", "."});
    QTest::keyClicks(&prompt, ".5");
    EXPECT_EQ(text_of(prompt, "PnlSonuc"), "1.55");

    login_frm login(tt.t(), [](const QString&) {});
    login.prepare();
    // The dots are dropped, giving "111", and one more key press makes "1111".
    QTest::keyClicks(&login, "1.1.1");
    press(login, {"1"});
    EXPECT_EQ(control<QLineEdit>(login, "sifre_ed")->text(), "1111");
}
