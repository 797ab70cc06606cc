/*
 * Tests rebuild_grid, which lays out the selected hall's tables as a GridModel of cells. The tests
 * cover each cell's text, which colour wins when several apply, the grid's shape from the
 * station's column count, failure on a column count that is no number, and that a single rebuild
 * issues two statements yet matches the table-by-table grid of per_table_grid. Each case builds a
 * fresh TestTerminal, adds halls, tables and order lines through the fixture helpers, sets
 * selection.hall and then rebuilds.
 */
#include "core/error.h"
#include "per_table_grid.h"
#include "table_fixture.h"
#include "tables/grid.h"
#include "tables/main_screen.h"

#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

// The column count is passed in as raw text, so tests can feed it blanks, zero or letters.
StationConfig with_columns(const QString& sat)
{
    StationConfig station = TestTerminal::default_station();
    station.sat = sat;
    return station;
}

// The cell of table `masa` in the last rebuilt grid.
const GridCell* cell_of(const Terminal& t, const QString& masa)
{
    // Matches only the first line of the cell text, the table number followed by five blanks;
    // table 12 gives "12     ". Returns null when no cell shows that number.
    for (const GridCell& cell : t.grid.cells)
        if (cell.text.section('\r', 0, 0) == masa + "     ")
            return &cell;
    return nullptr;
}

void expect_same_grid(const GridModel& a, const GridModel& b)
{
    // ASSERT_EQ returns from this helper on a mismatch, so the loop runs only when both grids have
    // the same shape.
    ASSERT_EQ(a.columns, b.columns);
    ASSERT_EQ(a.rows, b.rows);
    for (qsizetype i = 0; i < a.cells.size(); ++i) {
        EXPECT_EQ(a.cells[i].text, b.cells[i].text) << "cell " << i;
        EXPECT_EQ(a.cells[i].colour, b.cells[i].colour) << "cell " << i;
        EXPECT_EQ(a.cells[i].small_number, b.cells[i].small_number) << "cell " << i;
    }
}

} // namespace

TEST(Grid, CellTexts)
{
    TestTerminal tt;
    add_hall(tt, "Salon", {{"view_table", 1}});
    add_hall(tt, "Bahçe", {{"view_table", 0}});
    // small_number is expected true only for the table with a name (masaadi).
    struct Case {
        const char* what;
        QString hall;
        QString masa;
        QVariantMap columns;
        QString text;
        bool small_number;
    };
    // A cell's lines, split by carriage returns, are the number, then the waiter or account cut to
    // nine characters, then the subtotal with thousands separators and two decimals; "Ahmet
    // Yılmazoğlu" becomes "Ahmet Yıl". In Salon (view_table 1) an account other than the walk-in
    // one replaces the waiter, while Bahçe (view_table 0) always shows the waiter.
    const Case cases[] = {
        {"free table", "Salon", "7", {}, "7     ", false},
        {"free table with a name", "Salon", "8", {{"masaadi", "Pencere"}}, "8     ", true},
        {"occupied table",
         "Salon",
         "12",
         {{"waiter", "Ahmet Yılmazoğlu"}, {"subtotal", 1234.5}},
         "12     \rAhmet Yıl\r1,234.50",
         false},
        {"walk-in account shows the waiter",
         "Salon",
         "13",
         {{"waiter", "Ayşe"}, {"HESADI", "Günlük Müsteri"}, {"subtotal", 20}},
         "13     \rAyşe\r20.00",
         false},
        {"customer account instead of the waiter",
         "Salon",
         "14",
         {{"waiter", "Ayşe"}, {"HESADI", "Kurumsal Şirket"}, {"subtotal", 0.5}},
         "14     \rKurumsal \r0.50",
         false},
        {"account ignored where the hall shows waiters",
         "Bahçe",
         "14",
         {{"waiter", "Ayşe"}, {"HESADI", "Kurumsal Şirket"}, {"subtotal", 1000000}},
         "14     \rAyşe\r1,000,000.00",
         false},
        {"long table number in full", "Salon", "123456", {}, "123456     ", false},
        {"subtotal never written",
         "Salon",
         "15",
         {{"waiter", "Ali"}, {"subtotal", QVariant()}},
         "15     \rAli\r0.00",
         false},
    };
    // sira gives each table its own increasing order value.
    int sira = 0;
    for (const Case& c : cases)
        add_table(tt, c.hall, c.masa, ++sira, c.columns);
    // All tables exist before the first rebuild, and the hall is set for each case because the
    // cases span two halls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tt.t().selection.hall = c.hall;
        rebuild_grid(tt.t());
        const GridCell* cell = cell_of(tt.t(), c.masa);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text, c.text);
        EXPECT_EQ(cell->small_number, c.small_number);
    }
}

TEST(Grid, ColoursAndTheirPrecedence)
{
    // Now is 12:30:00; the overtime limit is 30 minutes, its colour grey.
    const int grey = 0x808080;
    const int own = 0x00FF80;
    struct Case {
        const char* what;
        QVariantMap hall;
        QVariantMap table;
        bool waiting;
        QString last_order; // empty: no order line
        int colour;
    };
    // In the hall map, sure is the overtime limit in minutes and RNK its colour as a decimal
    // string; in the table map, RNK is the table's own colour.
    const QVariantMap overtime = {{"sure", 30}, {"RNK", QString::number(grey)}};
    const QVariantMap occupied = {{"waiter", "Ali"}, {"subtotal", 10}};
    const QVariantMap printed = {{"waiter", "Ali"}, {"subtotal", 10}, {"adisyaz", 1}};
    const QVariantMap own_colour = {{"RNK", QString::number(own)}};
    // Precedence, as these cases show it: overtime beats waiting lines, which beat a printed bill,
    // which beats an open table, which beats an own colour; -1 means none applies. A colour that
    // is no number counts as absent. At 12:30:00, a last order at 11:50:00 is 40 minutes old, over
    // 30, so grey; 11:59:01 is 30:59, which is not over 30; 23:50:00 is taken as the day before,
    // 40 minutes back.
    const Case cases[] = {
        {"free table", {}, {}, false, "", -1},
        {"own colour", {}, own_colour, false, "", own},
        {"own colour that is no number", {}, {{"RNK", "mavi"}}, false, "", -1},
        {"own colour empty", {}, {{"RNK", ""}}, false, "", -1},
        {"open table", {}, occupied, false, "", kOpenColour},
        {"open over own colour", {}, {{"waiter", "Ali"}, {"RNK", QString::number(own)}}, false, "", kOpenColour},
        {"printed bill", {}, printed, false, "", kPrintedColour},
        {"free table with waiting lines", {}, {}, true, "", kWaitingColour},
        {"printed bill with waiting lines", {}, printed, true, "", kWaitingColour},
        {"forty minutes since the last order", overtime, occupied, false, "11:50:00", grey},
        {"overtime over waiting lines", overtime, printed, true, "11:50:00", grey},
        {"30 minutes 59 seconds is not over 30", overtime, occupied, false, "11:59:01", kOpenColour},
        {"one hour ten counts as seventy minutes", overtime, occupied, false, "11:20:00", grey},
        {"last order before midnight", overtime, occupied, false, "23:50:00", grey},
        {"overtime off with zero",
         {{"sure", 0}, {"RNK", QString::number(grey)}},
         occupied,
         false,
         "11:00:00",
         kOpenColour},
        {"overtime off when empty", {{"RNK", QString::number(grey)}}, occupied, false, "11:00:00", kOpenColour},
        {"overtime colour that is no number",
         {{"sure", 30}, {"RNK", "gri"}},
         occupied,
         true,
         "11:00:00",
         kWaitingColour},
        {"order time that is no time", overtime, occupied, false, "--:--", kOpenColour},
        {"fixed-width order time", overtime, occupied, false, "11:50:00  ", grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestTerminal tt;
        add_hall(tt, "Salon", c.hall);
        add_table(tt, "Salon", "5", 1, c.table);
        if (c.waiting)
            add_waiting_line(tt, "Salon", "5");
        if (!c.last_order.isEmpty())
            add_order_line(tt, "Salon", "5", 10, c.last_order);
        tt.t().selection.hall = "Salon";
        rebuild_grid(tt.t());
        // The default station has six columns, so one table gives a single row of six cells.
        ASSERT_EQ(tt.t().grid.cells.size(), 6);
        EXPECT_EQ(tt.t().grid.cells[0].colour, c.colour);
    }
}

TEST(Grid, GeometryFollowsTheColumnCount)
{
    // Thirteen table rows, table "0" among them; inserted out of grid order.
    // A column count past what a screen shows gives one row of at most 100 columns.
    struct Case {
        QString sat;
        int columns;
        int rows;
    };
    // Thirteen table rows over 4 columns give 4 rows, over 6 give 3 and over 8 give 2. A leading
    // blank is accepted, and 99999999 is capped at 100.
    for (const Case& c : {Case{"4", 4, 4}, Case{"6", 6, 3}, Case{"8", 8, 2}, Case{" 6", 6, 3}, Case{"100", 100, 1},
                          Case{"99999999", 100, 1}}) {
        SCOPED_TRACE(c.sat.toStdString());
        TestTerminal tt(with_columns(c.sat));
        add_hall(tt, "Salon");
        add_table(tt, "Salon", "0", 0);
        // The tables come in shuffled, and the check expects them in order-value order (n * 10);
        // the Bahçe table must stay out of Salon's grid.
        for (int n : {12, 3, 7, 1, 9, 5, 11, 2, 8, 4, 10, 6})
            add_table(tt, "Salon", QString::number(n), n * 10);
        add_table(tt, "Bahçe", "99", 1);
        tt.t().selection.hall = "Salon";
        rebuild_grid(tt.t());
        const GridModel& grid = tt.t().grid;
        const int columns = c.columns;
        EXPECT_EQ(grid.columns, columns);
        EXPECT_EQ(grid.rows, c.rows);
        // Filled row by row, left to right, in grid order; the rest stays empty.
        for (int i = 0; i < grid.cells.size(); ++i)
            EXPECT_EQ(grid.at(i % columns, i / columns).text, i < 12 ? QString::number(i + 1) + "     " : "")
                << "cell " << i;
        // A successful rebuild notifies the Ui exactly once.
        EXPECT_EQ(tt.ui.grid_refreshes, 1);
    }
}

TEST(Grid, HallWithoutTablesOrSettings)
{
    // Teras has no Q_Admin row and no tables: the grid is empty and the refresh timer stays on.
    TestTerminal tt;
    tt.t().selection.hall = "Teras";
    rebuild_grid(tt.t());
    EXPECT_EQ(tt.t().grid.rows, 0);
    EXPECT_TRUE(tt.t().grid.cells.isEmpty());
    EXPECT_TRUE(tt.t().refresh_timer_on);
}

TEST(Grid, ColumnCountThatIsNoNumberStopsTheRebuildAndTheTimer)
{
    // A trailing blank, empty text, zero and letters all fail, unlike the leading blank accepted
    // in the geometry test.
    for (const QString& sat : {QString("6 "), QString(""), QString("0"), QString("x")}) {
        SCOPED_TRACE(sat.toStdString());
        TestTerminal tt(with_columns(sat));
        add_hall(tt, "Salon");
        add_table(tt, "Salon", "1", 1);
        tt.t().selection.hall = "Salon";
        // The timer is switched on first, so the test can see the failed rebuild turn it off.
        tt.t().refresh_timer_on = true;
        EXPECT_THROW(rebuild_grid(tt.t()), Error);
        EXPECT_FALSE(tt.t().refresh_timer_on);
        EXPECT_TRUE(tt.t().grid.cells.isEmpty());
        EXPECT_EQ(tt.ui.grid_refreshes, 0);
        // The timer rests until a rebuild succeeds.
        refresh_tick(tt.t());
        EXPECT_EQ(tt.ui.grid_refreshes, 0);
    }
}

TEST(Grid, OneReadGivesTheCellsOfTheTableByTableWay)
{
    for (const bool overtime_on : {false, true}) {
        SCOPED_TRACE(overtime_on ? "with overtime" : "without overtime");
        TestTerminal tt;
        add_hall(tt, "Salon", {{"view_table", 1}, {"sure", overtime_on ? 20 : 0}, {"RNK", "12632256"}});
        add_hall(tt, "Bahçe");
        // Every third table is occupied, every seventh has its own colour, every fifth has an
        // account, every fourth is stored with trailing blanks, and tables 1, 5, 9 and so on get a
        // waiting line whose number has trailing blanks. With the 20-minute limit, an order at
        // 12:00:00 is 30 minutes old and overdue, while one at 12:25:00 is not.
        for (int n = 1; n <= 40; ++n) {
            QVariantMap columns;
            if (n % 3 == 0)
                columns = {{"waiter", "Garson " + QString::number(n)}, {"subtotal", n * 12.25}, {"adisyaz", n % 2}};
            if (n % 7 == 0)
                columns.insert("RNK", "65280");
            if (n % 5 == 0)
                columns.insert("HESADI", "Cari " + QString::number(n));
            // Stored numbers with trailing blanks, as the terminal writes them.
            add_table(tt, "Salon", n % 4 == 0 ? QString::number(n) + "  " : QString::number(n), n, columns);
            if (n % 4 == 1)
                add_waiting_line(tt, "Salon", QString::number(n) + "    ");
            if (n % 3 == 0)
                add_order_line(tt, "Salon", QString::number(n), 5, n % 2 ? "12:00:00" : "12:25:00");
        }
        add_table(tt, "Salon", "0", 0);
        add_table(tt, "salon  ", "41", 41); // the hall name compares without case and trailing blanks
        // Bahçe's occupied table and waiting line must not leak into Salon's cells.
        add_table(tt, "Bahçe", "1", 1, {{"waiter", "Başka"}});
        add_waiting_line(tt, "Bahçe", "2");
        tt.t().selection.hall = "Salon";

        // The count is taken just before the rebuild, so the difference covers the rebuild alone.
        const quint64 before = tt.database.db().statement_count();
        rebuild_grid(tt.t());
        EXPECT_EQ(tt.database.db().statement_count() - before, 2u); // hall settings and tables
        // per_table_grid gives the reference grid built table by table, and the two-statement
        // rebuild must match it cell for cell.
        expect_same_grid(tt.t().grid, per_table_grid(tt.t()));
    }
}
