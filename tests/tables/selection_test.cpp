/*
 * Tests what touching and double-touching a table cell does through gridClickCell and
 * gridDblClickCell. A touch can load an occupied table's figures into the selection or reset them,
 * open a free table with a waiter code and covers, or be handed to a pending bill transfer; a
 * double touch can open order entry. The fixture fills two halls whose rows share table numbers,
 * so several checks also confirm that the other hall's row is untouched. Prompts and screens are
 * answered and recorded through tt.ui, and PromptPlayer drives the real code prompt where the
 * typed keys matter. Tests rebuild the grid with select_hall before touching cells of a hall.
 */
#include "table_fixture.h"
#include "tables/grid.h"
#include "tables/table_detail.h"
#include "tables/table_selection.h"

#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

// Bahçe opens tables without covers, Salon asks for them; a cover costs 2.50 in
// both. Each hall has tables 1 to 5 in that order; table 2 is occupied, with three
// lines worth 150 and one line waiting for the kitchen.
class SelectionTest : public ::testing::Test {
protected:
    SelectionTest()
    {
        // kuversor and ask_waiter_pwd are off in Bahçe and on in Salon; the free-table and
        // double-touch tests turn on that difference.
        add_hall(tt, "Bahçe", {{"kuversor", 0}, {"kuverfiyat", 2.5}, {"ask_waiter_pwd", 0}});
        add_hall(tt, "Salon", {{"kuversor", 1}, {"kuverfiyat", 2.5}, {"ask_waiter_pwd", 1}});
        // The only user; code 1111 is the one the prompts accept.
        add_user(tt, "Ahmet", "1111", "Garson");
        for (const QString hall : {"Bahçe", "Salon"}) {
            for (int n = 1; n <= 5; ++n)
                add_table(tt, hall, QString::number(n), n);
        }
        // The WHERE clause names no hall, so table 2 becomes occupied in both halls with the same
        // figures.
        tt.sql("UPDATE Q_master_table SET waiter = 'Ayşe', Adsno = 12, pax = 4, kuv_tut = 10, HESADI = 'Cari A', "
               "gelissaat = '11:45:30', indpercent = 5, servpercent = 10, manser = 3, indtotal = 7.5, "
               "subtotal = 1234.5, on_odeme = 100 WHERE Masa = '2'");
        for (const QString hall : {"Bahçe", "Salon"}) {
            // Three lines per hall: 50 + 60 + 40 = 150.
            for (double total : {50.0, 60.0, 40.0})
                add_order_line(tt, hall, "2", total);
            add_waiting_line(tt, hall, "2");
        }
        // Tests start in Bahçe with its grid already built.
        select_hall("Bahçe");
    }

    Terminal& t() { return tt.t(); }
    void select_hall(const QString& hall)
    {
        t().selection.hall = hall;
        // The grid is rebuilt so that touches read the tables of the new hall.
        rebuild_grid(t());
    }
    // Table n sits in column n - 1 of the first row (six columns).
    SelectedTable touch_table(int n) { return gridClickCell(t(), n - 1, 0); }
    Row table_row(const QString& hall, const QString& masa)
    {
        // Reads the row straight from the database, not from the selection.
        return tt.database.db().first("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?", {hall, masa});
    }

    TestTerminal tt;
};

} // namespace

TEST_F(SelectionTest, OccupiedTableLoadsItsFigures)
{
    const SelectedTable table = touch_table(2);
    const Selection& f = t().selection;
    EXPECT_EQ(f.table, "2    ");
    EXPECT_EQ(table.number, "2    ");
    // Adsno, HESADI, servpercent and indtotal become the bill number, the customer, the service
    // percent and the discount.
    EXPECT_EQ(f.bill_number, "12");
    EXPECT_EQ(f.customer, "Cari A");
    EXPECT_EQ(f.service_percent, "10");
    EXPECT_EQ(f.discount, Money(7.5));
    EXPECT_EQ(table.discount.grouped(), "7.50");
    EXPECT_EQ(table.subtotal.grouped(), "1,234.50");
    EXPECT_EQ(table.advance.grouped(), "100.00");
    // The balance is the subtotal less the advance: 1234.50 - 100 = 1,134.50.
    EXPECT_EQ(table.balance().grouped(), "1,134.50");
    EXPECT_EQ(t().selection.lines.size(), 3);
    EXPECT_EQ(t().selection.row.text("waiter"), "Ayşe");
    // A line waits for the kitchen: it can be sent, its bill cannot be printed.
    EXPECT_TRUE(f.lines_waiting);
    // Touching an occupied table opens no prompt and no screen.
    EXPECT_TRUE(tt.ui.prompts.empty());
    EXPECT_TRUE(tt.ui.screens.empty());
}

TEST_F(SelectionTest, FiguresOfTheLastTableAreReset)
{
    touch_table(2);
    tt.sql("DELETE FROM Q_master_delete");
    // Clears the advance and the service percent and gives gelissaat a non-time value; the second
    // touch must still reload the figures.
    tt.sql("UPDATE Q_master_table SET on_odeme = 0, servpercent = 0, gelissaat = 'yok' WHERE Masa = '2'");
    EXPECT_FALSE(touch_table(2).has_advance());
    EXPECT_EQ(t().selection.service_percent, "0");
    EXPECT_FALSE(t().selection.lines_waiting);

    // An empty cell past the last table selects nothing.
    EXPECT_EQ(gridClickCell(t(), 5, 0).number, "");
    // Column 5 is the sixth cell, past table 5, so nothing is selected and the earlier figures are
    // cleared.
    EXPECT_EQ(t().selection.table, "");
    EXPECT_FALSE(t().selection.discount);
    EXPECT_EQ(t().selection.customer, "");
    EXPECT_TRUE(tt.ui.prompts.empty());
    // Row 7 lies outside the grid and also selects nothing.
    gridClickCell(t(), 0, 7);
    EXPECT_EQ(t().selection.table, "");
}

// A NULL deposit is no deposit: the selection goes on and loads every figure
// after it, where a failed conversion would leave them at their reset values.
TEST_F(SelectionTest, NullDepositReadsAsNoDeposit)
{
    tt.sql("DELETE FROM Q_master_delete");
    tt.sql("UPDATE Q_master_table SET on_odeme = NULL WHERE Masa = '2'");
    const SelectedTable table = touch_table(2);
    EXPECT_EQ(table.advance.grouped(), "0.00");
    EXPECT_FALSE(table.has_advance());
    // The subtotal, which is read after the deposit, is still loaded.
    EXPECT_EQ(table.subtotal.grouped(), "1,234.50");
    EXPECT_FALSE(t().selection.lines_waiting);
}

TEST_F(SelectionTest, FreeTableOpensWithWaiterCodeAndCovers)
{
    struct Case {
        const char* what;
        QString hall;
        std::deque<QStringList> entries;
        bool opens;
        QString pax;
        QString kuv_tut;
    };
    // Covers cost 2.50 each: one cover in Bahçe gives 2.5, and three in Salon give 3 × 2.5 = 7.5.
    // A wrong code keeps the same prompt open for another try. A cancel at either step leaves pax
    // at 0 and kuv_tut NULL, which reads as "".
    const Case cases[] = {
        {"hall without covers: one cover at its price", "Bahçe", {{"1111", "OK"}}, true, "1", "2.5"},
        {"hall with covers", "Salon", {{"1111", "OK", "3", "OK"}}, true, "3", "7.5"},
        {"wrong code, then the right one", "Bahçe", {{"9999", "OK", "1111", "OK"}}, true, "1", "2.5"},
        {"waiter code cancelled", "Bahçe", {{"11", "Vazgeç"}}, false, "0", ""},
        {"covers cancelled", "Salon", {{"1111", "OK", "3", "Vazgeç"}}, false, "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tt.ui.screens.clear();
        tt.ui.prompts.clear();
        // Resets table 4 in both halls, since the WHERE clause names no hall.
        tt.sql("UPDATE Q_master_table SET pax = 0, kuv_tut = NULL WHERE Masa = '4'");
        select_hall(c.hall);
        PromptPlayer player(tt);
        player.showings = c.entries;
        touch_table(4);
        // Each case shows the waiter-code prompt exactly once; in Salon the cover count is typed
        // on that same showing.
        EXPECT_EQ(tt.ui.prompts, std::vector<PromptMode>{PromptMode::WaiterCode});
        EXPECT_TRUE(player.prompt.closed());
        EXPECT_EQ(t().selection.table, c.opens ? "4    " : "");
        EXPECT_EQ(tt.ui.screens, c.opens ? std::vector<Screen>{Screen::ekle_frm} : std::vector<Screen>{});
        const Row row = table_row(c.hall, "4");
        EXPECT_EQ(row.text("pax"), c.pax);
        EXPECT_EQ(row.text("kuv_tut"), c.kuv_tut);
        if (c.opens) {
            // Code 1111 sets the order waiter to that user's name.
            EXPECT_EQ(t().order_waiter, "Ahmet");
        }
        // The other hall's table of the same number stays as it was.
        EXPECT_EQ(table_row(c.hall == "Salon" ? "Bahçe" : "Salon", "4").text("kuv_tut"), "");
    }
}

TEST_F(SelectionTest, PendingBillTransferTakesTheTouchedTable)
{
    // A transfer is pending from table 2 in Bahçe.
    t().transfer_source = TableKey{"Bahçe", "2    "};
    tt.ui.dialog_answers = {1}; // the transfer's confirmation is refused
    touch_table(4);
    // The touched table is selected even though the transfer's confirmation is refused.
    EXPECT_EQ(t().selection.table, "4    ");
    // The transfer takes over: no waiter code is asked and nothing is loaded.
    EXPECT_EQ(tt.ui.dialogs.size(), 1u);
    EXPECT_TRUE(tt.ui.prompts.empty());
    EXPECT_FALSE(t().selection.lines_loaded);
    // The free table is not opened: pax stays 0.
    EXPECT_EQ(table_row("Bahçe", "4").text("pax"), "0");

    // An empty cell does not reach the transfer.
    gridClickCell(t(), 5, 0);
    // Cell 5 is empty, so the selection is cleared without a prompt.
    EXPECT_EQ(t().selection.table, "");
    EXPECT_TRUE(tt.ui.prompts.empty());
}

TEST_F(SelectionTest, LongTableNumberIsCutToFiveCharacters)
{
    // Table 123456 sits at sira 6 and is then renamed 12345, with a waiter and an order line. A
    // second 123456 at sira 7 falls on row 1, column 0.
    add_table(tt, "Bahçe", "123456", 6);
    add_order_line(tt, "Bahçe", "12345", 9); // the number the cut selects
    tt.sql("UPDATE Q_master_table SET Masa = '12345', waiter = 'Ali' WHERE Masa = '123456'");
    add_table(tt, "Bahçe", "123456", 7);
    select_hall("Bahçe");
    // The grid shows each number in full.
    EXPECT_TRUE(t().grid.at(5, 0).text.startsWith("12345     "));
    EXPECT_EQ(t().grid.at(0, 1).text, "123456     ");
    gridClickCell(t(), 0, 1);
    // Touching 123456 keeps only its first five characters, so the occupied table 12345 is
    // selected and loaded.
    EXPECT_EQ(t().selection.table, "12345");
    EXPECT_EQ(t().selection.row.text("waiter"), "Ali");
}

TEST_F(SelectionTest, DoubleTouchOpensOrderEntry)
{
    struct Case {
        const char* what;
        QString hall;
        QString masano;
        std::deque<std::optional<QString>> answers;
        std::vector<PromptMode> prompts;
        bool opens;
    };
    // Salon asks for the waiter code before reopening an occupied table, and Bahçe does not. With
    // no table selected nothing happens; a cancel or a code of 0 keeps order entry closed.
    const Case cases[] = {
        {"no table selected", "Salon", "", {}, {}, false},
        {"hall asks the waiter code", "Salon", "2    ", {"1111"}, {PromptMode::WaiterReopen}, true},
        {"waiter code cancelled", "Salon", "2    ", {std::nullopt}, {PromptMode::WaiterReopen}, false},
        {"waiter code 0 reads as a refusal", "Salon", "2    ", {"0"}, {PromptMode::WaiterReopen}, false},
        {"hall without the question", "Bahçe", "2    ", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tt.ui.screens.clear();
        tt.ui.prompts.clear();
        tt.ui.prompt_answers = c.answers;
        t().selection.hall = c.hall;
        t().selection.table = c.masano;
        // Uses only the selection; no cell position is passed.
        gridDblClickCell(t());
        EXPECT_EQ(tt.ui.prompts, c.prompts);
        EXPECT_EQ(tt.ui.screens, c.opens ? std::vector<Screen>{Screen::ekle_frm} : std::vector<Screen>{});
    }
}

TEST_F(SelectionTest, TableDetailShowsTheLatestRowAndLines)
{
    // With no table selected, the detail screen is not opened.
    show_table_detail(t());
    EXPECT_TRUE(tt.ui.screens.empty());

    touch_table(2);
    // Runs while the detail screen is open, so the line added here must appear in the detail
    // loaded next.
    tt.ui.on_screen[Screen::detayfrm] = [&] {
        add_order_line(tt, "Bahçe", "2", -1234.5, "12:10:00",
                       {{"ReceteAdi", "İade Kebap"}, {"ozellik", "acısız"}, {"adet", -1}, {"waiter", "Ayşe"}});
        const TableDetail detail = load_table_detail(t());
        ASSERT_EQ(detail.table.size(), 1);
        EXPECT_EQ(detail.table[0], (QStringList{"Bahçe", "2", "Cari A", "1,234.50"}));
        // The three fixture lines and the return line, in that order.
        ASSERT_EQ(detail.lines.size(), 4);
        EXPECT_EQ(detail.lines[0], (QStringList{"Çay", "", "", "50.00", "12:00:00", ""}));
        // A negative count and total are shown as they are, with digit grouping.
        EXPECT_EQ(detail.lines[3], (QStringList{"İade Kebap", "acısız", "-1", "-1,234.50", "12:10:00", "Ayşe"}));
    };
    show_table_detail(t());
    EXPECT_EQ(tt.ui.screens, std::vector<Screen>{Screen::detayfrm});
}

TEST_F(SelectionTest, RefreshOfTheSelectedTable)
{
    touch_table(2);
    // A NULL indtotal reads as a zero discount; Bahçe's waiting lines are removed.
    tt.sql("UPDATE Q_master_table SET subtotal = 99, servtotal = 9.9, indtotal = NULL WHERE Masa = '2'");
    tt.sql("DELETE FROM Q_master_delete WHERE hall_name = 'Bahçe'");
    const int refreshes = tt.ui.grid_refreshes;
    const SelectedTable table = reload_selected_table(t());
    rebuild_grid(t());
    const Selection& f = t().selection;
    EXPECT_EQ(table.subtotal.grouped(), "99.00");
    EXPECT_EQ(f.discount, Money(0));
    EXPECT_EQ(f.bill_number, "12");
    EXPECT_FALSE(f.lines_waiting);
    // Reloading and rebuilding together refresh the grid once.
    EXPECT_EQ(tt.ui.grid_refreshes, refreshes + 1);
    // Table 2 is the second cell and shows the new subtotal.
    EXPECT_EQ(t().grid.at(1, 0).text, "2     \rAyşe\r99.00");

    // With no table selected only the figures are reset and the grid rebuilt.
    t().selection.table.clear();
    // With no table selected, the reload returns an empty number.
    EXPECT_EQ(reload_selected_table(t()).number, "");
    rebuild_grid(t());
    EXPECT_FALSE(f.discount);
    EXPECT_FALSE(t().selection.lines_loaded);
    // The rebuild adds one more refresh.
    EXPECT_EQ(tt.ui.grid_refreshes, refreshes + 2);
}
