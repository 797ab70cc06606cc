/*
 * Checks the rows gunluk adds to Q_bugs from the terminal's journal slots, its selection and the
 * loaded table row. The first test writes three acts on Salon 5 and compares every column for each
 * act. The second writes one act for a table with no row and checks that no column is NULL.
 */
#include "store/journal.h"
#include "terminal/journal_entry.h"
#include "terminal/table_queries.h"
#include "test_terminal.h"

#include <gtest/gtest.h>

using namespace quil;

TEST(Journal, GunlukWritesTheSlotsAndTheSelection)
{
    struct Act {
        const char* reason;
        const char* item_text;
        const char* quantity_text;
        const char* detail;
        const char* transfer_mark;
    };
    // Only the H.Trans act carries a bill_trans mark. The quote in O'Brien's checks that the item
    // text is stored intact.
    const Act acts[] = {
        {"Adisyon Yaz", "Ads: 12", "87.5", "", ""},
        {"H.Trans", "Bahçe 7", "40", "Salon 5    Tutar 40 Ads:12", "Salon  5    "},
        {"indirim yüzde", "O'Brien's", "10", "", ""},
    };
    StationConfig station = quil::test::TestTerminal::default_station();
    station.gar = "Kasa1";
    quil::test::TestTerminal tt(station);
    Terminal& t = tt.t();
    // The table row supplies waiter Veli and the total 87.5, while the station's Kasa1 goes to
    // username.
    tt.sql("INSERT INTO Q_master_table (hall_name, Masa, waiter, total) VALUES ('Salon', '5', 'Veli', 87.5)");
    t.selection.hall = "Salon";
    t.selection.table = "5    ";
    t.selection.bill_number = "12";
    // Loaded before the acts so that every row can take its waiter and total from it.
    load_table_row(t);
    for (const Act& act : acts) {
        t.journal = {act.reason, act.item_text, act.quantity_text, act.detail};
        gunluk(t);
    }
    EXPECT_EQ(t.journal.reason, "indirim yüzde"); // slots are kept for the next act

    const Rows rows = t.db.select("SELECT * FROM Q_bugs ORDER BY B_ID");
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        const Act& act = acts[i];
        EXPECT_EQ(row.text("GUN"), "13.12.2026");
        EXPECT_EQ(row.text("ZAMAN"), "12:30:00");
        EXPECT_EQ(row.text("Garson"), "Veli");
        EXPECT_EQ(row.text("sebep"), act.reason);
        EXPECT_EQ(row.text("URUN_ADI"), act.item_text);
        EXPECT_EQ(row.text("ADET"), act.quantity_text);
        EXPECT_EQ(row.text("hall_name"), "Salon");
        EXPECT_EQ(row.text("masa"), "5    ");
        EXPECT_EQ(row.text("username"), "Kasa1");
        EXPECT_EQ(row.text("total"), "87.5");
        EXPECT_EQ(row.text("adisyon"), "12");
        EXPECT_EQ(row.text("item_trans"), "");
        EXPECT_EQ(row.text("bill_trans"), act.transfer_mark) << act.reason;
        EXPECT_EQ(row.text("deta"), act.detail);
    }
}

// Empty texts are stored as empty texts, as the cash desk reads them, never as NULL.
TEST(Journal, EmptyTextsAreStoredEmptyNotNull)
{
    StationConfig station = quil::test::TestTerminal::default_station();
    station.gar = "Kasa1";
    quil::test::TestTerminal tt(station);
    Terminal& t = tt.t();
    t.selection.hall = "Salon";
    t.selection.table = "9    ";
    load_table_row(t); // the table has no row: waiter and total are empty
    t.journal = {"indirim geri", QString(), QString(), QString()};
    gunluk(t);

    const QStringList columns = {"GUN",  "ZAMAN",    "Garson", "sebep",   "URUN_ADI",   "ADET",       "hall_name",
                                 "masa", "username", "total",  "adisyon", "item_trans", "bill_trans", "deta"};
    // Each column is counted on its own so that a failure names the column that held NULL.
    for (const QString& column : columns)
        EXPECT_EQ(t.db.first(QStringLiteral("SELECT COUNT(*) AS n FROM Q_bugs WHERE %1 IS NULL").arg(column)).text("n"),
                  "0")
            << column.toStdString();
}
