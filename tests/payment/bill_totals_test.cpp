/*
 * Checks how recalculate_totals rebuilds a table's stored bill from a small database built for
 * each case. TableFixture writes one Q_Admin row for hall Salon, one Q_master_table row for table
 * 5, two items, an undiscounted group, two customers and the order lines, and then selects the
 * table. recalculate_totals runs on that terminal, and the test reads the table row back as text.
 * The tests cover the arithmetic case by case, a failed read that leaves the row as it was, a
 * selected table without a row, and decisions that look at amounts rounded to whole cents.
 */
#include "core/error.h"
#include "core/numbers.h"
#include "test_terminal.h"
#include "totals/bill_totals.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quil;

namespace {

// The bill of table "5" in hall "Salon". Lines of item "Y1" take a discount;
// lines of item "S1" (group "Sigara", listed as undiscounted) do not.
struct Bill {
    // Each amount becomes one Q_master_detay line of item Y1 on table 5. The undiscounted amounts
    // become S1 lines, whose group Sigara is listed in Q_indirimsiz_grup.
    std::vector<double> discounted_lines;
    std::vector<double> undiscounted_lines;
    // Columns written to table 5's row before the recalculation. The cases read total, subtotal,
    // indtotal and servpercent back, so a value set here shows what survives when the
    // recalculation has nothing to replace it with.
    double total = 0;
    double subtotal = 0;
    double indpercent = 0;
    double manindyuz = 0;
    double manser = 0;
    double servpercent = 0;
    double indtotal = 0;
    // A QVariant rather than a double, so that a case can store a null cover amount; the
    // recalculation must then throw.
    QVariant kuv_tut = 0.0;
    // Written to HESADI and looked up in Q_Customer, which holds only "Acme" (15) and "Sıfır" (0);
    // "Yok" and "ACME" find nobody.
    QString account;
};

// Columns of the hall's Q_Admin row; the defaults leave automatic service, customer discount and
// per-item discount off.
struct Hall {
    bool servisac = false;
    double serviskota = 0;
    // A QVariant for the same reason as kuv_tut: a null percent must make the recalculation throw.
    QVariant add_service_percent = 0.0;
    bool auto_cust_ind = false;
    bool urunind = false;
};

// Expected columns as Row::text renders them, so "12.5" and "220.011" are compared as strings with
// no rounding.
struct Totals {
    const char* total;
    const char* subtotal;
    const char* indtotal;
    const char* servpercent;
};

struct TableFixture {
    TableFixture(const Bill& bill, const Hall& hall)
    {
        tt.sql("INSERT INTO Q_Admin (hall_name, servisac, serviskota, add_service_percent, auto_cust_ind, urunind) "
               "VALUES ('Salon', ?, ?, ?, ?, ?)",
               {int(hall.servisac), hall.serviskota, hall.add_service_percent, int(hall.auto_cust_ind),
                int(hall.urunind)});
        // The row is stored as Masa '5'; the stored values become the starting point that the
        // cases expect to be overwritten or kept.
        tt.sql("INSERT INTO Q_master_table (hall_name, Masa, total, subtotal, indpercent, manindyuz, manser, "
               "servpercent, indtotal, kuv_tut, HESADI) VALUES ('Salon', '5', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {bill.total, bill.subtotal, bill.indpercent, bill.manindyuz, bill.manser, bill.servpercent,
                bill.indtotal, bill.kuv_tut, bill.account});
        tt.sql("INSERT INTO Q_ITEMS (KODU, ADI, GRUP) VALUES ('Y1', 'Köfte', 'Izgara')");
        tt.sql("INSERT INTO Q_ITEMS (KODU, ADI, GRUP) VALUES ('S1', 'Sigara', 'Sigara')");
        // Listing Sigara here is what keeps the S1 lines out of the per-item discount.
        tt.sql("INSERT INTO Q_indirimsiz_grup (GRUP) VALUES ('Sigara')");
        // The customer cases show an exact, case-sensitive name match; Sıfır's discount of 0 falls
        // back to the bill's own percent, as an unknown name does.
        tt.sql("INSERT INTO Q_Customer (HESADI, auto_ind) VALUES ('Acme', 15)");
        tt.sql("INSERT INTO Q_Customer (HESADI, auto_ind) VALUES ('Sıfır', 0)");
        for (double amount : bill.discounted_lines)
            line("Y1", amount);
        for (double amount : bill.undiscounted_lines)
            line("S1", amount);
        // Another table's line never counts.
        tt.sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteKodu, total) VALUES ('Salon', '6', 'Y1', 1000)");
        tt.t().selection.hall = "Salon";
        // The selection carries trailing spaces while the row holds '5', so the cases pass only if
        // the recalculation finds its row whatever the padding.
        tt.t().selection.table = "5  ";
    }
    void line(const char* code, double amount)
    {
        tt.sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteKodu, total) VALUES ('Salon', '5', ?, ?)",
               {code, amount});
    }
    // Reads by Masa alone; the fixture creates only the one table row.
    Row row() { return tt.t().db.first("SELECT * FROM Q_master_table WHERE Masa = '5'"); }

    quil::test::TestTerminal tt;
};

// Each failure message carries the case name, since all cases run inside one TEST.
void expect_totals(const Row& row, const Totals& expected, const char* name)
{
    EXPECT_EQ(row.text("total"), expected.total) << name;
    EXPECT_EQ(row.text("subtotal"), expected.subtotal) << name;
    EXPECT_EQ(row.text("indtotal"), expected.indtotal) << name;
    EXPECT_EQ(row.text("servpercent"), expected.servpercent) << name;
}

} // namespace

TEST(BillTotals, Recalculation)
{
    struct Case {
        const char* name;
        Bill bill;
        Hall hall;
        Totals expected;
    };
    // Threshold 200 with a 10 percent add-on: service applies only above 200, so 200 gets none and
    // 200.01 gets 200.01 × 1.1 = 220.011.
    const Hall auto_service{.servisac = true, .serviskota = 200, .add_service_percent = 10.0};
    // Worked numbers: 200 with 10 percent and a fixed 5 gives indtotal 20 + 5 = 25 and subtotal
    // 175. Acme's 15 percent gives 30. With urunind only Y1's 100 is discounted, so 150 − 10 =
    // 140. 100 + 7.5 manual service + 6 cover gives 113.5. A stored servpercent of 10 is kept
    // below the threshold and over the hall's 20.
    const Case cases[] = {
        {"lines only", {.discounted_lines = {60, 40}}, {}, {"100", "100", "0", "0"}},
        {"fraction", {.discounted_lines = {12.5}}, {}, {"12.5", "12.5", "0", "0"}},
        {"no lines keep the stored total", {.total = 80, .subtotal = 50}, {}, {"80", "80", "0", "0"}},
        {"automatic service at the threshold", {.discounted_lines = {200}}, auto_service, {"200", "200", "0", "0"}},
        {"automatic service above it", {.discounted_lines = {200.01}}, auto_service, {"200.01", "220.011", "0", "10"}},
        {"automatic service stays once applied",
         {.discounted_lines = {150}, .servpercent = 10},
         auto_service,
         {"150", "165", "0", "10"}},
        {"table service wins",
         {.discounted_lines = {80}, .servpercent = 10},
         {.servisac = true, .serviskota = 0, .add_service_percent = 20.0},
         {"80", "88", "0", "10"}},
        {"discount percent and amount",
         {.discounted_lines = {200}, .indpercent = 10, .manindyuz = 5},
         {},
         {"200", "175", "25", "0"}},
        {"customer discount",
         {.discounted_lines = {200}, .indpercent = 10, .account = "Acme"},
         {.auto_cust_ind = true},
         {"200", "170", "30", "0"}},
        {"customer discount off in the hall",
         {.discounted_lines = {200}, .indpercent = 10, .account = "Acme"},
         {},
         {"200", "180", "20", "0"}},
        {"customer not found",
         {.discounted_lines = {200}, .indpercent = 10, .account = "Yok"},
         {.auto_cust_ind = true},
         {"200", "180", "20", "0"}},
        {"customer name must match exactly",
         {.discounted_lines = {200}, .indpercent = 10, .account = "ACME"},
         {.auto_cust_ind = true},
         {"200", "180", "20", "0"}},
        {"customer without discount",
         {.discounted_lines = {200}, .indpercent = 10, .account = "Sıfır"},
         {.auto_cust_ind = true},
         {"200", "180", "20", "0"}},
        {"cover and manual service",
         {.discounted_lines = {100}, .manser = 7.5, .kuv_tut = 6.0},
         {},
         {"100", "113.5", "0", "0"}},
        {"per-item discount",
         {.discounted_lines = {100}, .undiscounted_lines = {50}, .indpercent = 10},
         {.urunind = true},
         {"150", "140", "10", "0"}},
        {"per-item discount with a fixed amount",
         {.discounted_lines = {100}, .undiscounted_lines = {50}, .indpercent = 10, .manindyuz = 5},
         {.urunind = true},
         {"150", "135", "15", "0"}},
        {"per-item discount below zero keeps the line totals",
         {.discounted_lines = {100}, .manindyuz = 500, .servpercent = 5, .indtotal = 3},
         {.urunind = true},
         {"100", "100", "3", "5"}},
    };
    // With no lines, the stored total 80 stays and the subtotal becomes 80. A fixed discount of
    // 500 against 100 keeps the subtotal at the line total, 100, and leaves the stored indtotal 3
    // and servpercent 5.
    for (const Case& c : cases) {
        TableFixture table(c.bill, c.hall);
        recalculate_totals(table.tt.t());
        const Row row = table.row();
        expect_totals(row, c.expected, c.name);
        // The stored discount percent is never rewritten, even when a customer's percent is
        // applied instead.
        EXPECT_EQ(row.text("indpercent"), num::general(c.bill.indpercent)) << c.name;
    }
}

// The recalculation is stored whole or not at all: a number it cannot read leaves
// the totals as they were.
TEST(BillTotals, MissingNumberLeavesTheTotalsAsTheyWere)
{
    struct Case {
        const char* name;
        Bill bill;
        Hall hall;
    };
    // Each case leaves one value unreadable. The fixture stored total 0, subtotal 0 and indtotal
    // 3, and exactly those are expected back, so no column is written before the failure.
    const Case cases[] = {
        {"no cover amount", {.discounted_lines = {100}, .indpercent = 10, .indtotal = 3, .kuv_tut = QVariant()}, {}},
        {"no automatic service percent",
         {.discounted_lines = {100}, .indpercent = 10, .indtotal = 3},
         {.servisac = true, .serviskota = 0, .add_service_percent = QVariant()}},
    };
    for (const Case& c : cases) {
        TableFixture table(c.bill, c.hall);
        EXPECT_THROW(recalculate_totals(table.tt.t()), ConversionError) << c.name;
        expect_totals(table.row(), {"0", "0", "3", "0"}, c.name);
    }
}

TEST(BillTotals, TableWithoutARowIsLeftAlone)
{
    TableFixture table({.discounted_lines = {100}}, {});
    // Table 9 has no row; the call must not throw, and table 5's row keeps its stored total of 0.
    table.tt.t().selection.table = "9";
    EXPECT_NO_THROW(recalculate_totals(table.tt.t()));
    EXPECT_EQ(table.row().text("total"), "0");
}

// The recalculation decides on the amounts as the bill shows them, not on the
// binary noise of the database's sums: 1000 lines of 19.99 sum to
// 19990.0000000001, which is not above a threshold of 19990; three lines of 5.10
// sum to 15.299999999999999, and a discount of all of it leaves nothing to pay,
// not less than nothing.
TEST(BillTotals, DecisionsLookAtTheAmountsInWholeCents)
{
    struct Case {
        const char* name;
        std::vector<double> lines;
        Bill bill;
        Hall hall;
        const char* servpercent;
        const char* indtotal;
        QString subtotal; // as printed
    };
    // 1000 lines of 19.99 are exactly 19990.00 in cents.
    const std::vector<double> thousand(1000, 19.99);
    // The second case shows the service computed on the rounded 19990: 19990 × 1.1 = 21989.00. The
    // third discounts 15.30 at 100 percent and leaves 0.00.
    const Case cases[] = {
        {"service threshold reached, not passed",
         thousand,
         {},
         {.servisac = true, .serviskota = 19990, .add_service_percent = 10.0},
         "0",
         "0",
         "19,990.00"},
        {"service threshold passed by a cent",
         thousand,
         {},
         {.servisac = true, .serviskota = 19989.99, .add_service_percent = 10.0},
         "10",
         "0",
         "21,989.00"},
        {"per-item discount of all of it",
         {5.1, 5.1, 5.1},
         {.indpercent = 100},
         {.urunind = true},
         "0",
         "15.3",
         "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableFixture table(c.bill, c.hall);
        // The case's lines are added as Y1 lines after the fixture, inside one database
        // transaction; the Bill of these cases holds no lines itself.
        table.tt.t().db.transaction([&] {
            for (double amount : c.lines)
                table.line("Y1", amount);
        });
        recalculate_totals(table.tt.t());
        const Row row = table.row();
        EXPECT_EQ(row.text("servpercent"), c.servpercent);
        EXPECT_EQ(row.text("indtotal"), c.indtotal);
        // money().grouped() prints two decimals with thousands separators, as the bill shows the
        // amount.
        EXPECT_EQ(row.money("subtotal").grouped(), c.subtotal);
    }
}
