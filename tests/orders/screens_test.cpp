#include "order_table.h"
#include "orders/ekle_frm.h"
#include "orders/oz_ekle_frm.h"
#include "orders/phone_keypad.h"
#include "screen_driver.h"
#include "widget_app.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

TEST(PhoneKeypad, KeysCycleThroughTheirLetters)
{
    struct Case {
        const char* before;
        const char* key;
        bool repeat;
        const char* after;
    };
    const Case cases[] = {
        {"", "2", false, "a"},   {"a", "2", true, "b"},   {"c", "2", true, "ç"},     {"ç", "2", true, "2"},
        {"2", "2", true, "a"},   {"a", "2", false, "aa"}, {"az", "0", false, "az "}, {"ab", "Back", false, "a"},
        {"", "Back", false, ""}, {"x", "*", true, "x*"},  {"g", "4", true, "h"},     {"ı", "4", true, "i"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(phone_tap(c.before, c.key, c.repeat), c.after) << c.before << " " << c.key;
}

TEST(OrderScreens, OrderEntryIsDrivenThroughItsControls)
{
    widget_app();
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
    o.item({.name = "Ayran", .price = 4.0, .group = "İçecek"});
    ekle_frm screen(o.t);
    int sends = 0;
    screen.entry().kitchen_send = [&](Terminal&) { ++sends; };
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "Masa No:5Garson:..");
    EXPECT_EQ(control<QTableWidget>(screen, "cxGrid3")->rowCount(), 2);

    click_row(screen, "cxGrid3", "Izgara");
    EXPECT_EQ(text_of(screen, "edt_grup"), "Izgara");
    click_row(screen, "cxGrid2", "Köfte");
    EXPECT_EQ(text_of(screen, "edt_urun"), "Köfte");
    EXPECT_EQ(text_of(screen, "fiy"), "12.50");
    click(screen, "btnKey2");
    click(screen, "btnKeyNokta");
    click(screen, "btnKey5");
    EXPECT_EQ(control<QLabel>(screen, "pnlSonuc")->text(), "2.5");
    click(screen, "btnBtnEkle");

    ASSERT_EQ(o.lines().size(), 1);
    EXPECT_EQ(o.lines()[0].text("adet"), "2.5");
    EXPECT_EQ(control<QLabel>(screen, "pnlSonuc")->text(), "0");
    EXPECT_EQ(text_of(screen, "fiy"), "0");
    EXPECT_EQ(text_of(screen, "tarih"), "13.12.2026");
    auto* queue = control<QTableWidget>(screen, "cxGrid1");
    ASSERT_EQ(queue->rowCount(), 1);
    EXPECT_EQ(queue->item(0, 2)->text(), "2.5");

    // A double-click on an item adds one.
    click_row(screen, "cxGrid3", "İçecek");
    double_click_row(screen, "cxGrid2", "Ayran");
    ASSERT_EQ(o.lines().size(), 2);
    EXPECT_EQ(o.lines()[1].text("adet"), "1");
    ASSERT_EQ(queue->rowCount(), 2);
    EXPECT_EQ(queue->item(0, 0)->text(), "Ayran");

    // Touching the display resets it.
    click(screen, "btnKey7");
    QTest::mouseClick(control<QLabel>(screen, "pnlSonuc"), Qt::LeftButton);
    EXPECT_EQ(control<QLabel>(screen, "pnlSonuc")->text(), "0");

    // A double-click on a queued line of one takes it back.
    double_click_row(screen, "cxGrid1", "Ayran");
    EXPECT_EQ(o.lines().size(), 1);
    EXPECT_EQ(queue->rowCount(), 1);

    click(screen, "btn4");
    EXPECT_EQ(sends, 1);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

// Closed with the window's button after an add, the screen leaves the main screen
// the table's lines.
TEST(OrderScreens, ClosingTheWindowLeavesTheMainScreenTheTablesLines)
{
    widget_app();
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
    ekle_frm screen(o.t);
    screen.show();
    click_row(screen, "cxGrid3", "Izgara");
    click_row(screen, "cxGrid2", "Köfte");
    click(screen, "btnBtnEkle");
    ASSERT_EQ(o.lines().size(), 1);

    screen.close();
    EXPECT_EQ(screen.result(), QDialog::Rejected);
    ASSERT_EQ(o.t.selection.lines.size(), 1);
    EXPECT_EQ(o.t.selection.lines[0].text("ReceteAdi"), "Köfte");
}

TEST(OrderScreens, OptionsScreenPicksTypesAndTakes)
{
    widget_app();
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
    o.tt.sql("INSERT INTO Q_ITEMS_ORTAK (OZELLIK, FIYAT, ADI) VALUES ('Az pişmiş', NULL, 'Izgara')");
    o.tt.sql("INSERT INTO Q_ITEMS_DETAYX (DETAY, FIYAT, receno) VALUES ('Kaşarlı', 2.5, 'K1')");
    ekle_frm order_screen(o.t);
    oz_ekle_frm options_screen(o.t, order_screen.entry().options());
    order_screen.show();

    QString memo_seen;
    bool keypad_shown = false;
    o.ui.on_screen[Screen::oz_ekle_frm] = [&] {
        options_screen.show();
        auto* memo = control<QPlainTextEdit>(options_screen, "mmo1");
        double_click_row(options_screen, "cxGrid1", "Az pişmiş");
        double_click_row(options_screen, "cxGrid3", "Kaşarlı");
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        keypad_shown = control<QWidget>(options_screen, "klamye")->isVisible();
        click(options_screen, "klamye_5");
        click(options_screen, "klamye_0");
        memo_seen = memo->toPlainText();
        memo->setPlainText(QString(201, 'x')); // beyond what typing may put in
        click(options_screen, "btngris");
    };
    click_row(order_screen, "cxGrid3", "Izgara");
    click_row(order_screen, "cxGrid2", "Köfte");
    click(order_screen, "btn3");

    EXPECT_TRUE(keypad_shown);
    EXPECT_EQ(memo_seen, " - Az pişmiş -  - Kaşarlı - j ");
    EXPECT_FALSE(options_screen.isVisible());
    ASSERT_EQ(o.lines().size(), 1);
    EXPECT_EQ(o.lines()[0].text("ozellik"), " - Az pişmiş -  - Kaşarlı - j ");
    EXPECT_EQ(o.lines()[0].text("bfiyat"), "15");
}

TEST(OrderScreens, QueueListShowsWholeItemNames)
{
    widget_app();
    OrderTable o;
    const QString name = "Karışık Izgara Tabağı";
    o.item({.name = name, .price = 320.0, .code = "KI"});
    ASSERT_TRUE(o.add(name, "12"));
    ekle_frm screen(o.t);
    screen.show();
    auto* queue = control<QTableWidget>(screen, "cxGrid1");
    ASSERT_EQ(queue->rowCount(), 1);
    QApplication::processEvents();

    const QRect name_cell = queue->visualItemRect(queue->item(0, 0));
    EXPECT_GE(name_cell.width(), queue->fontMetrics().horizontalAdvance(name)) << "the name is not cut";
    EXPECT_LT(queue->columnWidth(2), name_cell.width()) << "the quantity column is as wide as its texts";
    screen.hide();
}
