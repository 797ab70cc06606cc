/*
 * Tests the main table screen at two levels: the plain functions main_screen_show, rebuild_grid
 * and choose_hall against a TestTerminal's selection and grid model, and the anamenu_frm widget
 * with its hall chooser, buttons, grid view, refresh timer and advance labels. Each test first
 * puts its halls, tables and order lines into the terminal's database, then shows the screen for
 * one hall. The widget tests call widget_app and show_for before touching any cell. Cell clicks,
 * the timer's timeout and hooks on tt.ui drive the widget, and the tests read back the selection,
 * the labels and the recorded screens.
 */
#include "app/anamenu_frm.h"
#include "payment/bill_closing.h"
#include "screen_driver.h"
#include "table_fixture.h"
#include "tables/detayfrm.h"
#include "tables/grid.h"
#include "tables/main_screen.h"
#include "widget_app.h"
#include "widgets/grid_view.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

// The default station with its gar set; only the first test uses it.
StationConfig station_with_waiter()
{
    StationConfig station = TestTerminal::default_station();
    station.gar = "Kasa 1";
    return station;
}

// Switches the extended button set on or off; the first widget test runs once with each setting.
Settings settings(bool extended)
{
    Settings s;
    s.extended_buttons = extended;
    return s;
}

} // namespace

TEST(MainScreen, ShowListsHallsAndBuildsTheGrid)
{
    TestTerminal tt(station_with_waiter());
    add_hall(tt, "Salon", {{"onodeme", 1}});
    add_hall(tt, "Bahçe");
    add_hall(tt, "Paket", {{"takeaway", 1}});
    // Table 1 is occupied: a waiter and a subtotal of 5 make its cell show three lines.
    add_table(tt, "Salon", "1", 1, {{"waiter", "Ali"}, {"subtotal", 5}});
    // A leftover discount that showing the screen must clear, as checked below.
    tt.t().selection.discount = Money(9);

    const MainScreenView view = main_screen_show(tt.t(), "Salon");
    rebuild_grid(tt.t());
    // Paket is a takeaway hall and is left out. The other two come back sorted, Bahçe before
    // Salon, though Salon was added first.
    EXPECT_EQ(view.halls, (QStringList{"Bahçe", "Salon"}));
    EXPECT_TRUE(view.hall_chooser_visible);
    // Salon has onodeme set, so the advance figures are shown; Bahçe has not, hence false further
    // down.
    EXPECT_TRUE(view.advance_visible);
    const Selection& f = tt.t().selection;
    EXPECT_EQ(f.hall, "Salon");
    EXPECT_FALSE(f.discount);
    // The cell text is the number padded with five spaces, then the waiter and the subtotal as
    // money, joined by carriage returns.
    EXPECT_EQ(tt.t().grid.at(0, 0).text, "1     \rAli\r5.00");
    EXPECT_TRUE(tt.t().refresh_timer_on);

    // Another hall: no table stays selected and the grid shows the new hall.
    tt.t().selection.table = "1    ";
    // Table numbers are held five characters wide ("1" as "1    "); choosing another hall must
    // clear that selection.
    choose_hall(tt.t(), "Bahçe");
    EXPECT_EQ(f.table, "");
    EXPECT_EQ(f.hall, "Bahçe");
    // Bahçe has no tables, so the rebuilt grid has no cells.
    EXPECT_TRUE(tt.t().grid.cells.isEmpty());
    EXPECT_FALSE(main_screen_show(tt.t(), "Bahçe").advance_visible);
}

// One hall besides the takeaway one leaves nothing to choose, so the chooser is hidden and its
// list is empty.
TEST(MainScreen, SingleHallHidesTheChooser)
{
    TestTerminal tt;
    add_hall(tt, "Salon");
    add_hall(tt, "Paket", {{"takeaway", 1}});
    const MainScreenView view = main_screen_show(tt.t(), "Salon");
    EXPECT_FALSE(view.hall_chooser_visible);
    EXPECT_TRUE(view.halls.isEmpty());
}

TEST(MainScreenWidget, ButtonsGridAndSelection)
{
    widget_app();
    // Runs every check with the standard and the extended button set; SCOPED_TRACE names the round
    // in any failure.
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "standard");
        TestTerminal tt(TestTerminal::default_station(), settings(extended));
        add_hall(tt, "Salon");
        add_hall(tt, "Bahçe");
        // adisyaz marks table 1's bill as printed, but its waiting line below still decides the
        // colour.
        add_table(tt, "Salon", "1", 1, {{"waiter", "Ali"}, {"subtotal", 5}, {"adisyaz", 1}});
        add_table(tt, "Salon", "2", 2);
        add_order_line(tt, "Salon", "1", 5);
        add_waiting_line(tt, "Salon", "1");
        anamenu_frm frm(tt.t());
        frm.show_for("Salon");

        auto* possecim = control<QComboBox>(frm, "possecim");
        ASSERT_TRUE(possecim);
        EXPECT_FALSE(possecim->isHidden());
        // Two entries, one for each hall.
        EXPECT_EQ(possecim->count(), 2);
        EXPECT_EQ(possecim->currentText(), "Salon");
        for (const char* name : {"btnFis", "btn1", "btn18"})
            EXPECT_FALSE(frm.findChild<QPushButton*>(name)->isHidden()) << name;
        EXPECT_EQ(control<QPushButton>(frm, "btnFis")->text(), "Adisyon");
        EXPECT_EQ(control<QPushButton>(frm, "btn1")->text(), "Masa Detay");
        EXPECT_EQ(control<QPushButton>(frm, "btn18")->text(), "Marş");
        // btnGonder stays hidden in both rounds.
        EXPECT_TRUE(frm.findChild<QPushButton*>("btnGonder")->isHidden());
        for (const char* name : {"btn_hes_trans", "btnHizliHesapKes", "btn13", "btnyenihsp"}) {
            QPushButton* button = control<QPushButton>(frm, name);
            ASSERT_TRUE(button) << name;
            // These four buttons exist in both rounds but are visible only with extended buttons;
            // isVisibleTo answers even before the form is shown.
            EXPECT_EQ(button->isVisibleTo(&frm), extended) << name;
        }

        GridView* grid = frm.grid();
        ASSERT_EQ(grid->columnCount(), 6);
        ASSERT_EQ(grid->rowCount(), 1);
        // The widget shows the model text without the padding and with newlines between its lines.
        EXPECT_EQ(grid->item(0, 0)->text(), "1\nAli\n5.00");
        // A waiting kitchen line colours the cell yellow even though the bill is printed; table 2
        // is free and gets no brush at all.
        EXPECT_EQ(grid->item(0, 0)->background().color(), GridView::colour(kWaitingColour));
        EXPECT_EQ(GridView::colour(kWaitingColour), QColor(Qt::yellow));
        EXPECT_EQ(GridView::colour(kPrintedColour), QColor(Qt::red));
        EXPECT_EQ(grid->item(0, 1)->text(), "2");
        EXPECT_EQ(grid->item(0, 1)->background().style(), Qt::NoBrush);
        EXPECT_TRUE(frm.refresh_timer().isActive());
        // The grid is rebuilt every 10 seconds.
        EXPECT_EQ(frm.refresh_timer().interval(), 10000);

        // Touching the occupied table selects it; its waiting line blocks the bill.
        frm.show();
        click_cell(*grid, 0, 0);
        EXPECT_EQ(tt.t().selection.table, "1    ");
        // The bill button is disabled while a line waits for the kitchen.
        EXPECT_FALSE(frm.findChild<QPushButton*>("btnFis")->isEnabled());
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->currentColumn(), 0);

        // The selection keeps its place when the timer rebuilds the grid.
        tt.sql("DELETE FROM Q_master_delete");
        // Emits the timer's timeout signal directly instead of waiting ten seconds. With the
        // waiting line deleted, table 1 now takes its printed colour, red.
        ASSERT_TRUE(QMetaObject::invokeMethod(&frm.refresh_timer(), "timeout"));
        EXPECT_EQ(grid->item(0, 0)->background().color(), GridView::colour(kPrintedColour));
        // After the rebuild, the current cell and its selected state are restored.
        EXPECT_EQ(grid->currentColumn(), 0);
        EXPECT_TRUE(grid->item(0, 0)->isSelected());

        // "Masa Detay" shows the selected table.
        click(frm, "btn1");
        // Exactly one screen was opened: the detail screen.
        EXPECT_EQ(tt.ui.screens, std::vector<Screen>{Screen::detayfrm});
        frm.hide();
    }
}

// Where the hall takes advances the screen shows a touched table's advance and
// the balance after it; a table without one shows "0" for the balance.
TEST(MainScreenWidget, AdvanceAndBalanceOfTheTouchedTable)
{
    widget_app();
    for (const bool takes_advances : {true, false}) {
        SCOPED_TRACE(takes_advances ? "advances" : "no advances");
        TestTerminal tt;
        add_hall(tt, "Salon", {{"onodeme", takes_advances ? 1 : 0}});
        add_hall(tt, "Bahçe");
        // Table 1 has a subtotal of 1250 and an advance of 100, so its balance is 1250 - 100 =
        // 1,150.00; table 2 has no advance.
        add_table(tt, "Salon", "1", 1, {{"waiter", "Ali"}, {"subtotal", 1250}, {"on_odeme", 100}});
        add_table(tt, "Salon", "2", 2, {{"waiter", "Ali"}, {"subtotal", 80}});
        add_order_line(tt, "Salon", "1", 1250);
        add_order_line(tt, "Salon", "2", 80);
        anamenu_frm frm(tt.t());
        frm.show_for("Salon");
        frm.show();
        auto* odet1 = control<QLabel>(frm, "odet1");
        auto* odet2 = control<QLabel>(frm, "odet2");
        ASSERT_TRUE(odet1 && odet2);
        // The advance labels are visible only in a hall that takes advances, yet their texts below
        // are set in both rounds.
        EXPECT_EQ(odet1->isVisible(), takes_advances);

        GridView* grid = frm.grid();
        click_cell(*grid, 0, 0);
        EXPECT_EQ(odet1->text(), "100.00");
        EXPECT_EQ(odet2->text(), "1,150.00");
        click_cell(*grid, 0, 1);
        EXPECT_EQ(odet1->text(), "0.00");
        // Without an advance the balance label reads a bare "0", not a formatted amount.
        EXPECT_EQ(odet2->text(), "0");
        frm.hide();
    }
}

// The advance and balance show the selected table as a discount and a closing
// leave it, not as it was when it was touched.
TEST(MainScreenWidget, AdvanceAndBalanceFollowADiscountAndAClosing)
{
    widget_app();
    TestTerminal tt(TestTerminal::default_station(), settings(true));
    add_hall(tt, "Salon", {{"onodeme", 1}, {"quilhesapkapat", 1}});
    add_table(tt, "Salon", "1", 1, {{"waiter", "Ali"}, {"subtotal", 1250}, {"total", 1250}, {"on_odeme", 100}});
    add_order_line(tt, "Salon", "1", 1250);
    anamenu_frm frm(tt.t());
    frm.show_for("Salon");
    frm.show();
    auto* odet1 = control<QLabel>(frm, "odet1");
    auto* odet2 = control<QLabel>(frm, "odet2");
    ASSERT_TRUE(odet1 && odet2);
    GridView* grid = frm.grid();
    click_cell(*grid, 0, 0);
    EXPECT_EQ(odet2->text(), "1,150.00");

    // 10% off: the balance is what remains of the discounted bill after the advance.
    tt.ui.on_amount_entry = [] { return std::optional<QString>("10"); };
    // The amount prompt answers 10 when the discount button asks.
    click(frm, "btn13");
    EXPECT_EQ(odet1->text(), "100.00");
    // 10% of 1250 is 125, leaving 1125, and 1125 - 100 advance gives 1,025.00; the advance itself
    // is unchanged.
    EXPECT_EQ(odet2->text(), "1,025.00");

    // The closing empties the table and leaves none selected.
    tt.ui.prompt_answers = {QString("9999")};
    // 9999 answers the prompt that the closing asks; the fast-bill screen hook then closes the
    // bill with "NAKIT".
    tt.ui.on_screen[Screen::hizlihesap_frm] = [&] { EXPECT_TRUE(close_bill(tt.t(), "NAKIT")); };
    click(frm, "btnyenihsp");
    // Both labels fall back to "0" once no table is selected.
    EXPECT_EQ(odet1->text(), "0");
    EXPECT_EQ(odet2->text(), "0");
    frm.hide();
}

TEST(MainScreenWidget, OneHallHidesTheChooserAndFailedRebuildStopsTheTimer)
{
    widget_app();
    StationConfig station = TestTerminal::default_station();
    // The trailing space makes sat fail integer parsing, so the grid cannot be built.
    station.sat = "6 ";
    TestTerminal tt(station);
    add_hall(tt, "Salon");
    anamenu_frm frm(tt.t());
    frm.show_for("Salon");
    EXPECT_TRUE(frm.findChild<QComboBox*>("possecim")->isHidden());
    // The failed rebuild leaves the timer stopped and the grid empty, and the conversion error is
    // written to the terminal's log.
    EXPECT_FALSE(frm.refresh_timer().isActive());
    EXPECT_EQ(frm.grid()->rowCount(), 0);
    QFile log(tt.t().log.path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("'6 ' is not a valid integer value"));
}

TEST(DetailWidget, ListsTheSelectedTable)
{
    widget_app();
    TestTerminal tt;
    add_hall(tt, "Salon");
    add_table(tt, "Salon", "3", 1, {{"waiter", "Ali"}, {"subtotal", 1500}, {"HESADI", "Cari B"}});
    add_order_line(tt, "Salon", "3", 1500, "12:05:00", {{"ReceteAdi", "Rakı"}, {"adet", 2}, {"waiter", "Ali"}});
    // The detail form reads the hall and the table from the selection; the table number is padded
    // to five characters.
    tt.t().selection.hall = "Salon";
    tt.t().selection.table = "3    ";
    detayfrm frm(tt.t());
    frm.prepare();
    EXPECT_EQ(frm.windowTitle(), "Detay");
    ASSERT_EQ(frm.table_list()->rowCount(), 1);
    // Column 3 of the table list holds the subtotal.
    EXPECT_EQ(frm.table_list()->item(0, 3)->text(), "1,500.00");
    ASSERT_EQ(frm.line_list()->rowCount(), 1);
    EXPECT_EQ(frm.line_list()->horizontalHeaderItem(0)->text(), "Ürün Adı");
    EXPECT_EQ(frm.line_list()->item(0, 0)->text(), "Rakı");
    // In the line list, columns 0, 2 and 5 hold the product name, the count and the waiter.
    EXPECT_EQ(frm.line_list()->item(0, 2)->text(), "2");
    EXPECT_EQ(frm.line_list()->item(0, 5)->text(), "Ali");
}
