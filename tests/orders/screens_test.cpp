/*
 * Runs widget tests for the order screens. The first test is a table test of the phone keypad's
 * letter cycling. The others build an OrderTable, open ekle_frm on its terminal and drive it by
 * control names through click, click_row and double_click_row. They check widget texts and the
 * rows the fixture reads back from the database. The options screen is played inside the ui's
 * on_screen hook, so its steps run while the order screen waits for it. Layout tests show screens
 * at 800x600 and 1024x768 and measure cells against font metrics. Failure tests inject errors
 * through a statement hook or a throwing kitchen send.
 */
#include "core/error.h"
#include "order_table.h"
#include "orders/ekle_frm.h"
#include "orders/oz_ekle_frm.h"
#include "orders/phone_keypad.h"
#include "screen_driver.h"
#include "widget_app.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

TEST(PhoneKeypad, KeysCycleThroughTheirLetters)
{
    // One tap: the text before it, the key, whether it repeats the previous key, and the expected
    // text.
    struct Case {
        const char* before;
        const char* key;
        bool repeat;
        const char* after;
    };
    // Traces: repeated "2" goes a, b, ..., c, ç, then the digit 2, then back to a. A fresh "2"
    // after "a" starts a new letter, giving "aa". "0" types a space. "Back" on empty text stays
    // empty. "*" appends even when repeated.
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
    // This screen has its own entry, separate from o.entry. Its kitchen send is replaced next so
    // that sends are counted in the local `sends`.
    ekle_frm screen(o.t);
    int sends = 0;
    screen.entry().kitchen_send = [&](Terminal&) { ++sends; };
    screen.show();
    // Ayşe is the fixture's prompt user, not its order waiter "Ali", and the seeded table row's
    // waiter is empty.
    EXPECT_EQ(screen.windowTitle(), "Masa No:5Garson:..Ayşe"); // who opened the free table
    // One row for each of the two groups the fixture seeds.
    EXPECT_EQ(control<QTableWidget>(screen, "cxGrid3")->rowCount(), 2);

    click_row(screen, "cxGrid3", "Izgara");
    EXPECT_EQ(text_of(screen, "edt_grup"), "Izgara");
    click_row(screen, "cxGrid2", "Köfte");
    EXPECT_EQ(text_of(screen, "edt_urun"), "Köfte");
    // The price shows with two decimals: 12.5 becomes "12.50".
    EXPECT_EQ(text_of(screen, "fiy"), "12.50");
    click(screen, "btnKey2");
    click(screen, "btnKeyNokta");
    click(screen, "btnKey5");
    // The keys build the quantity character by character: 2, then ".", then 5 make "2.5".
    EXPECT_EQ(control<QLabel>(screen, "pnlSonuc")->text(), "2.5");
    click(screen, "btnBtnEkle");

    ASSERT_EQ(o.lines().size(), 1);
    EXPECT_EQ(o.lines()[0].text("adet"), "2.5");
    // After an add, the display and the price reset while the stored line keeps the typed
    // quantity.
    EXPECT_EQ(control<QLabel>(screen, "pnlSonuc")->text(), "0");
    EXPECT_EQ(text_of(screen, "fiy"), "0");
    EXPECT_EQ(text_of(screen, "tarih"), "13.12.2026");
    auto* queue = control<QTableWidget>(screen, "cxGrid1");
    ASSERT_EQ(queue->rowCount(), 1);
    // Column 2 of the queue grid holds the quantity.
    EXPECT_EQ(queue->item(0, 2)->text(), "2.5");

    // A double-click on an item adds one.
    click_row(screen, "cxGrid3", "İçecek");
    double_click_row(screen, "cxGrid2", "Ayran");
    ASSERT_EQ(o.lines().size(), 2);
    EXPECT_EQ(o.lines()[1].text("adet"), "1");
    ASSERT_EQ(queue->rowCount(), 2);
    // The second added item sits at row 0, so the queue lists its newest line first.
    EXPECT_EQ(queue->item(0, 0)->text(), "Ayran");

    // Touching the display resets it.
    click(screen, "btnKey7");
    QTest::mouseClick(control<QLabel>(screen, "pnlSonuc"), Qt::LeftButton);
    EXPECT_EQ(control<QLabel>(screen, "pnlSonuc")->text(), "0");

    // A double-click on a queued line of one takes it back.
    double_click_row(screen, "cxGrid1", "Ayran");
    // Taking a line back removes it from both the detail rows and the queue grid.
    EXPECT_EQ(o.lines().size(), 1);
    EXPECT_EQ(queue->rowCount(), 1);

    // btn4 sends the queue once and closes the dialog as accepted.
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

    // Closing through the window gives Rejected, yet the terminal's selection still receives the
    // table's lines.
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
    // A shared option for group Izgara with no price, then a priced extra (2.5) tied to item code
    // K1.
    o.tt.sql("INSERT INTO Q_ITEMS_ORTAK (OZELLIK, FIYAT, ADI) VALUES ('Az pişmiş', NULL, 'Izgara')");
    o.tt.sql("INSERT INTO Q_ITEMS_DETAYX (DETAY, FIYAT, receno) VALUES ('Kaşarlı', 2.5, 'K1')");
    ekle_frm order_screen(o.t);
    // The options screen works on the order entry's own options object, so what it picks reaches
    // the order screen's line.
    oz_ekle_frm options_screen(o.t, order_screen.entry().options());
    order_screen.show();

    QString memo_seen;
    bool keypad_shown = false;
    // Runs when the order screen asks for the options screen (btn3), playing the user there before
    // control returns.
    o.ui.on_screen[Screen::oz_ekle_frm] = [&] {
        options_screen.show();
        auto* memo = control<QPlainTextEdit>(options_screen, "mmo1");
        double_click_row(options_screen, "cxGrid1", "Az pişmiş");
        double_click_row(options_screen, "cxGrid3", "Kaşarlı");
        // Tapping the memo is what brings up the on-screen keyboard checked next.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        keypad_shown = control<QWidget>(options_screen, "klamye")->isVisible();
        // These two key presses add the tail after the picked options that memo_seen records.
        click(options_screen, "klamye_5");
        click(options_screen, "klamye_0");
        memo_seen = memo->toPlainText();
        // The stored ozellik below still equals the memo as typed before this, not these 201
        // characters.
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
    // 12.5 plus the 2.5 extra gives 15. The shared option's NULL price adds nothing.
    EXPECT_EQ(o.lines()[0].text("bfiyat"), "15");
}

// The options screen at the smallest display: options a finger hits, long ones
// wrapped whole, scroll bars a finger wide, every button whole.
TEST(OrderScreens, OptionsScreenIsLaidOutForTouch)
{
    widget_app();
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
    const QString long_option = "Soğansız, acısız, ekmek ayrı, sos kenarda gelsin";
    for (int i = 0; i < 12; ++i)
        o.tt.sql("INSERT INTO Q_ITEMS_ORTAK (OZELLIK, FIYAT, ADI) VALUES (?, NULL, 'Izgara')",
                 {i == 0 ? long_option : QString("Seçenek %1").arg(i)});
    ekle_frm order_screen(o.t);
    oz_ekle_frm options_screen(o.t, order_screen.entry().options());
    order_screen.show();
    bool shown = false;
    o.ui.on_screen[Screen::oz_ekle_frm] = [&] {
        shown = true;
        // Laid out at the smallest display inside the hook, while the screen is really in use.
        show_on_display(options_screen, QSize(800, 600));
        EXPECT_TRUE(buttons_outside(options_screen).isEmpty())
            << buttons_outside(options_screen).join(", ").toStdString();
        auto* list = control<QTableWidget>(options_screen, "cxGrid1");
        ASSERT_EQ(list->rowCount(), 12);
        for (int row = 0; row < list->rowCount(); ++row)
            EXPECT_GE(list->rowHeight(row), 48);
        // The cell is inset 6 pixels on each side for text padding. The word-wrapped height the
        // long option needs must fit inside the row.
        const QRect at = list->visualItemRect(list->item(0, 0)).adjusted(6, 0, -6, 0);
        const QRect needed = list->fontMetrics().boundingRect(at, Qt::TextWordWrap, long_option);
        EXPECT_LE(needed.height(), at.height()) << "the long option shows whole";
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_GE(list->verticalScrollBar()->width(), 36);
        // Leaves the options screen so the order screen's btn3 returns. `shown` proves afterwards
        // that the hook ran.
        click(options_screen, "btn3");
    };
    click_row(order_screen, "cxGrid3", "Izgara");
    click_row(order_screen, "cxGrid2", "Köfte");
    click(order_screen, "btn3");
    EXPECT_TRUE(shown);
}

// Before "Gönder" the waiter sees the quantity and the extras of every line whole,
// on the smallest display too; a long name gives way.
TEST(OrderScreens, QueueListShowsQuantityAndExtrasWhole)
{
    widget_app();
    OrderTable o;
    const QString name = "Karışık Izgara Tabağı Çoban Salatası ve Közlenmiş Biber ile";
    // The placeholders are sil, ozellik, ReceteKodu, ReceteAdi and adet. The other columns are
    // fixed to table 5's kitchen group.
    const char* queued =
        "INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, ReceteAdi, adet, "
        "category, department, articel_id) VALUES (?, 'gonder', ?, 'Salon', '5', ?, ?, ?, 'Yiyecek', "
        "'MUTFAK', 3)";
    // One line with a long name, no extras and quantity "2.5", and one short line with extras and
    // quantity "12".
    o.tt.sql(queued, {1, "", "KI", name, "2.5"});
    o.tt.sql(queued, {2, " - Az pişmiş -  - Soğansız - ", "K1", "Köfte", "12"});
    for (const QSize display : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(display.width());
        // A new screen for each display, so each size gets its own layout.
        ekle_frm screen(o.t);
        show_on_display(screen, display);
        auto* queue = control<QTableWidget>(screen, "cxGrid1");
        ASSERT_EQ(queue->rowCount(), 2);
        const QRect visible = queue->viewport()->rect();
        for (int row = 0; row < queue->rowCount(); ++row)
            for (int column : {1, 2}) {
                const QTableWidgetItem* cell = queue->item(row, column);
                const QRect at = queue->visualItemRect(cell);
                EXPECT_TRUE(visible.contains(at)) << cell->text().toStdString();
                // Long extras wrap onto more lines of a taller row; every word shows.
                const QRect text_room = at.adjusted(6, 0, -6, 0);
                const QRect needed = queue->fontMetrics().boundingRect(text_room, Qt::TextWordWrap, cell->text());
                EXPECT_LE(needed.width(), text_room.width()) << cell->text().toStdString() << " shows whole";
                EXPECT_LE(needed.height(), text_room.height()) << cell->text().toStdString() << " shows whole";
            }
        // Each of these columns must be at least as wide as its header text.
        for (int column : {1, 2})
            EXPECT_GE(queue->columnWidth(column), queue->horizontalHeader()->fontMetrics().horizontalAdvance(
                                                      queue->horizontalHeaderItem(column)->text()))
                << "header " << column;
        EXPECT_FALSE(queue->horizontalScrollBar()->isVisible());
        // Column 0 holds the name. It must be narrower than the full name, but not collapsed to
        // nothing.
        EXPECT_LT(queue->columnWidth(0), queue->fontMetrics().horizontalAdvance(name)) << "the name gives way";
        EXPECT_GT(queue->columnWidth(0), 0);
    }
}

// A till's keyboard types the quantity as the keys on screen do; Enter is "Ekle".
TEST(OrderScreens, TypedKeysActOnOrderEntry)
{
    widget_app();
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
    ekle_frm screen(o.t);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    click_row(screen, "cxGrid3", "Izgara");
    click_row(screen, "cxGrid2", "Köfte");
    auto* quantity = control<QLabel>(screen, "pnlSonuc");
    // Key events go to the focused widget, or to the screen itself when nothing has focus.
    QWidget* typed_into = QApplication::focusWidget() ? QApplication::focusWidget() : &screen;

    // Of "3.5.7", the second full stop is dropped, leaving "3.57".
    QTest::keyClicks(typed_into, "3.5.7");
    EXPECT_EQ(quantity->text(), "3.57") << "a second full stop is refused";
    QTest::keyClick(typed_into, Qt::Key_Backspace);
    EXPECT_EQ(quantity->text(), "3.5");
    // Delete clears the quantity back to "0".
    QTest::keyClick(typed_into, Qt::Key_Delete);
    EXPECT_EQ(quantity->text(), "0");
    QTest::keyClicks(typed_into, "2");
    // Return adds the line with quantity 2 and leaves the screen open.
    QTest::keyClick(typed_into, Qt::Key_Return);
    ASSERT_EQ(o.lines().size(), 1);
    EXPECT_EQ(o.lines()[0].text("adet"), "2");
    EXPECT_TRUE(screen.isVisible());
}

// On a kiosk station the screen draws its caption (table and waiter) and a close
// that leaves as the window's close box does: the queue stays unsent.
TEST(OrderScreens, CaptionStripShowsTableAndWaiterWithoutATitleBar)
{
    widget_app();
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
    // Gives the table a waiter of its own for the caption to show.
    o.tt.sql("UPDATE Q_master_table SET waiter = 'Ayşe' WHERE Masa = '5'");
    {
        ekle_frm screen(o.t);
        screen.show();
        EXPECT_FALSE(control<QWidget>(screen, "pnlTitleBar")->isVisible()) << "the title bar shows the caption";
    }
    // While `kiosk` lives, the screens shown are expected to draw their own caption strip.
    FullScreenStation kiosk;
    for (const QSize display : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(display.width());
        ekle_frm screen(o.t);
        show_on_display(screen, display);
        auto* caption = control<QLabel>(screen, "lblTitleBar");
        EXPECT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->text(), "Masa No:5Garson:..Ayşe");
        const QRect strip = rect_on(screen, control<QWidget>(screen, "pnlTitleBar"));
        EXPECT_TRUE(screen.rect().contains(strip));
        // The strip must end above the group grid's top edge.
        EXPECT_LE(strip.bottom(), rect_on(screen, control<QWidget>(screen, "cxGrid3")).top())
            << "the strip covers none of the screen's controls";
        EXPECT_TRUE(buttons_outside(screen).isEmpty()) << buttons_outside(screen).join(", ").toStdString();

        click_row(screen, "cxGrid3", "Izgara");
        click_row(screen, "cxGrid2", "Köfte");
        click(screen, "btnBtnEkle");
        auto* close = control<QPushButton>(screen, "btnTitleClose");
        EXPECT_GE(close->height(), 48);
        click(screen, "btnTitleClose");
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(screen.result(), QDialog::Rejected);
    }
    // Each of the two displays queued one line and left without sending, so both lines remain.
    EXPECT_EQ(o.queue().size(), 2) << "nothing was sent";
}

// A touch that fails writes its line to the error log and leaves a sentence on the
// screen saying what did not happen, until a later touch succeeds.
TEST(OrderScreens, FailedTouchLeavesANoticeAndALogLine)
{
    widget_app();
    // Every statement on the table fails, as when it is gone, on every backend.
    const auto drop = [](const char* table) {
        return [=](OrderTable& o, ekle_frm&) {
            o.tt.database.db().set_statement_hook([=](const QString& sql) {
                if (sql.contains(QLatin1String(table)))
                    throw Error(QStringLiteral("no such table: %1").arg(QLatin1String(table)));
            });
        };
    };
    struct Case {
        const char* button;
        std::function<void(OrderTable&, ekle_frm&)> sabotage; // makes the touch fail
        const char* notice;
    };
    const Case cases[] = {
        {"btnBtnEkle", drop("Q_master_delete"), "Ürün eklenemedi."},
        {"btn3", drop("Q_master_detay"), "Ürün eklenemedi."},
        {"btn1", drop("Q_Mars"), "Ürün eklenemedi."},
        {"btn4",
         [](OrderTable&, ekle_frm& screen) {
             // Here the failure comes from the kitchen send, not from the database.
             screen.entry().kitchen_send = [](Terminal&) { throw Error("kitchen printer gone"); };
         },
         "Sipariş mutfağa gönderilemedi."},
        {"btn5", drop("Q_master_delete"), "Sipariş kapatılamadı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OrderTable o;
        o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
        ekle_frm screen(o.t);
        screen.show();
        click_row(screen, "cxGrid3", "Izgara");
        click_row(screen, "cxGrid2", "Köfte");
        auto* notice = control<QLabel>(screen, "lblNotice");
        EXPECT_FALSE(notice->isVisible());

        // Applied only after the item is selected, so the setup's own statements still succeed.
        c.sabotage(o, screen);
        click(screen, c.button);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), c.notice);
        QFile log(o.tt.database.path("quil.error.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "a log line";
        // Exactly one log line is expected, the fixture being new for each case.
        EXPECT_EQ(log.readAll().count('\n'), 1);
        // At least part of the notice must lie on the screen.
        EXPECT_TRUE(rect_on(screen, notice).intersects(screen.rect()));

        // Re-shows the screen when the failing touch left it hidden, so the key press can land.
        if (!screen.isVisible())
            screen.show();
        click(screen, "btnKey2");
        EXPECT_FALSE(notice->isVisible()) << "the next touch that succeeds takes it away";
    }
}

// The red strip of a server out of reach shows on order entry too.
TEST(OrderScreens, OutOfReachStripShowsOnOrderEntry)
{
    widget_app();
    OrderTable o;
    ekle_frm screen(o.t);
    screen.show();
    auto* strip = control<QLabel>(screen, "lblServerOutOfReach");
    EXPECT_FALSE(strip->isVisible());
    // The out-of-reach flag on the terminal's notices shows and hides the strip without reopening
    // the screen.
    o.t.ui.notices.set_out_of_reach(true);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->text(), "Sql Server a Baglantı Saglanamadı");
    o.t.ui.notices.set_out_of_reach(false);
    EXPECT_FALSE(strip->isVisible());
}
