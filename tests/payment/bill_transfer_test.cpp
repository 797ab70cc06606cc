// Moving a whole bill from one table to another.
#include "billing_fixture.h"
#include "core/error.h"
#include "kitchen/kitchen_send.h"
#include "payment/main_buttons.h"
#include "tables/bill_transfer.h"
#include "tables/table_selection.h"

using namespace quil;
using namespace quil::test;

namespace {

// Table 3 holds the bill to move: three lines worth 50, two of them still queued
// for the kitchen (one a return). Tables 8 and 9 are free.
struct Transfer : BillingFixture {
    // Both maps go through with_defaults: the hall columns through add_hall, and the source
    // columns override the defaults of table 3's row.
    explicit Transfer(QVariantMap hall = {}, QVariantMap source = {})
    {
        add_hall(hall);
        // The two departments name the kitchen printers MUTFAK and BAR, whose output files
        // QueueIsPrintedFromTheTarget reads.
        insert("Q_Admin_Details", {{"hall_name", kHall}, {"DEPARTMENT", "Mutfak"}, {"PRNT_PATH", "MUTFAK"}});
        insert("Q_Admin_Details", {{"hall_name", kHall}, {"DEPARTMENT", "Bar"}, {"PRNT_PATH", "BAR"}});
        const QVariantMap defaults = {{"waiter", "Ali"}, {"waipwd", "1111"}, {"pax", 2},
                                      {"total", 50},     {"subtotal", 50},   {"gelissaat", "11:00:00"}};
        source = with_defaults(source, defaults);
        add_table("3", source);
        add_table("8");
        add_table("9");
        // The three lines total 10 + 15 + 25 = 50, the row's stored total; only Mercimek keeps yaz
        // 1 from add_line's defaults.
        add_line("3", "Mercimek", 1, 10, {{"sil", 1}, {"ozellik", "Limonlu"}});
        add_line("3", "Pide", 1, 15, {{"sil", 2}, {"yaz", 0}});
        add_line("3", "Künefe", 1, 25, {{"sil", 3}, {"yaz", 0}});
        // Pide is a plain kitchen send and Ayran a return (iade 1) to the bar; both are queued
        // with gndr "gonder" and articel_id 1.
        queue("3", "Pide", 2, 0, "Mutfak");
        queue("3", "Ayran", 4, 1, "Bar");
        // Without rebuilding the grid, tap would find no cell for the tables just added.
        rebuild_grid(t());
    }

    void queue(const QString& masa, const QString& name, int sil, int iade, const QString& department)
    {
        insert("Q_master_delete", {{"hall_name", kHall},
                                   {"masa", masa},
                                   {"ReceteAdi", name},
                                   {"adet", 1},
                                   {"department", department},
                                   {"category", "Yiyecek"},
                                   {"gndr", "gonder"},
                                   {"iade", iade},
                                   {"sil", sil},
                                   {"articel_id", 1},
                                   {"ozellik", ""}});
    }

    // A touch on the grid cell of table `masa`.
    void tap(const QString& masa)
    {
        const GridModel& grid = t().grid;
        // Cell numbers are compared trimmed, since table keys elsewhere carry trailing spaces ("3
        // "); the first match is clicked.
        for (int row = 0; row < grid.rows; ++row)
            for (int column = 0; column < grid.columns; ++column)
                if (cell_table_number(grid, column, row).trimmed() == masa) {
                    gridClickCell(t(), column, row);
                    return;
                }
        // FAIL returns only from this helper, so the calling test carries on after a missing cell.
        FAIL() << "no cell for table " << masa.toStdString();
    }
    // Selects the source and presses "H.Trns".
    void mark(const QString& masa = "3")
    {
        tap(masa);
        mark_bill_for_transfer(t());
    }

    // One text per line, ReceteAdi|sil|ozellik|yaz|total|hall_name in insertion order, the layout
    // of kMoved.
    QStringList lines(const QString& masa)
    {
        return texts("SELECT * FROM Q_master_detay WHERE masa = ? ORDER BY QD_ID",
                     {"ReceteAdi", "sil", "ozellik", "yaz", "total", "hall_name"}, {masa});
    }
    QStringList queued(const QString& masa)
    {
        return texts("SELECT * FROM Q_master_delete WHERE masa = ? ORDER BY QT_ID",
                     {"ReceteAdi", "sil", "iade", "gndr", "articel_id"}, {masa});
    }
    QString row_text(const QString& masa, const QStringList& columns)
    {
        const Row row = table_row(masa);
        QStringList values;
        for (const QString& column : columns)
            values << row.text(column);
        return values.join('|');
    }
};

// Table 3's lines as they must arrive on any target: same names, codes, notes, print flags and
// amounts, still in hall Salon.
const QStringList kMoved = {"Mercimek|1|Limonlu|1|10|Salon", "Pide|2||0|15|Salon", "Künefe|3||0|25|Salon"};
const QStringList kTableColumns = {"waiter", "waipwd", "HESADI", "pax", "total", "subtotal", "Adsno", "adisyaz"};

TEST(BillTransfer, MovesEverythingOntoTheTappedTable)
{
    struct Case {
        const char* name;
        QVariantMap source;
        QVariantMap target;
        int target_lines;
        const char* target_row; // waiter|waipwd|HESADI|pax|total|subtotal|Adsno|adisyaz
    };
    const Case cases[] = {
        {"onto a free table", {}, {}, 3, "Ali|1111||2|50|50|0|0"},
        {"onto an occupied table",
         {{"HESADI", "Ali Bey"}},
         {{"waiter", "Veli"}, {"pax", 1}, {"total", 20}, {"subtotal", 20}},
         5,
         "Ali|1111|Ali Bey|3|70|70|0|0"},
        {"a printed bill keeps its number", {{"Adsno", 12}, {"adisyaz", 1}}, {}, 3, "Ali|1111||2|50|50|12|0"},
        {"onto a printed bill",
         {},
         {{"Adsno", 7}, {"adisyaz", 1}, {"total", 20}, {"subtotal", 20}},
         5,
         "Ali|1111||2|70|70|7|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For an occupied target, the free row made by the constructor is replaced and given two
        // lines of 12 and 8, matching its stored total of 20.
        Transfer f({}, c.source);
        if (!c.target.isEmpty()) {
            f.sql("DELETE FROM Q_master_table WHERE Masa = '8'");
            f.add_table("8", c.target);
            f.add_line("8", "Kola", 1, 12);
            f.add_line("8", "Su", 2, 8);
        }
        f.mark();
        // The mark holds the source with its number padded to five characters.
        EXPECT_EQ(f.t().transfer_source.value_or(TableKey{}).table, "3    ");

        f.tap("8");

        // With no answer scripted, the single confirmation goes ahead, as the moved lines below
        // show.
        ASSERT_EQ(f.tt.ui.dialogs.size(), 1u);
        const Ui::TaskDialog& dialog = f.tt.ui.dialogs[0];
        EXPECT_EQ(dialog.title, "D I K K A T");
        EXPECT_EQ(dialog.instruction, "8      Nolu Masaya  3       Nolu Masadan");
        EXPECT_EQ(dialog.content, "Hesap Transfer Etmek istiyormusunuz?");
        EXPECT_EQ(dialog.expanded, QStringLiteral("Devam Etmek İçin Onaylayınız"));
        EXPECT_EQ(dialog.buttons, (QStringList{"Devam Et Onaylıyorum", QStringLiteral("İşlemi İptal Et")}));

        // On an occupied target, waiter, password and HESADI come from the source, pax is 2 + 1 =
        // 3, and total and subtotal are 50 + 20 = 70. A bill number on either side is kept, and
        // adisyaz ends at 0 in every case.
        EXPECT_EQ(f.row_text("8", kTableColumns), c.target_row);
        const QStringList target_lines = f.lines("8");
        EXPECT_EQ(target_lines.size(), c.target_lines);
        // The source's three lines follow the target's own.
        EXPECT_EQ(target_lines.mid(target_lines.size() - 3), kMoved);
        // The queued rows follow the bill with their codes and return flag; the articel_id written
        // as 1 reads back empty.
        EXPECT_EQ(f.queued("8"), (QStringList{"Pide|2|0|gonder|", "Ayran|4|1|gonder|"}));
        // The source row is cleared: no waiter, password or account, and every amount and flag is
        // 0.
        EXPECT_EQ(f.row_text("3", kTableColumns), "|||0|0|0|0|0");
        EXPECT_EQ(f.table_text("3", "gelissaat"), "11:00:00") << "the arrival time is not part of the bill";
        EXPECT_TRUE(f.lines("3").isEmpty());
        EXPECT_TRUE(f.queued("3").isEmpty());
        EXPECT_FALSE(f.t().transfer_source);
        EXPECT_GE(f.tt.ui.grid_refreshes, 1);
    }
}

TEST(BillTransfer, JournalsTheTargetAndTheSource)
{
    // The source's bill number 12 appears in the journal text.
    Transfer f({}, {{"Adsno", 12}});
    f.add_line("8", "Kola", 1, 20);
    f.sql("UPDATE Q_master_table SET waiter = 'Veli', total = 20, subtotal = 20 WHERE Masa = '8'");
    f.mark();
    f.tap("8");
    // One journal row records the move: target hall and table with its previous total 20 and
    // waiter Veli, the source table with amount 50 and bill number 12, and the station user Kasa
    // 1.
    EXPECT_EQ(f.texts("SELECT * FROM Q_bugs",
                      {"sebep", "URUN_ADI", "ADET", "deta", "bill_trans", "masa", "Garson", "username", "total"}),
              QStringList{"H.Trans|Salon 8|20|Salon 3     Tutar 50 Ads:12|Salon  8    |8    |Veli|Kasa 1|20"});
}

TEST(BillTransfer, HallServiceAndMergedAdjustments)
{
    // The hall's add_service_percent of 10 is what sets servpercent on the target.
    Transfer f(
        {{"add_service_percent", 10}},
        {{"indpercent", 10}, {"indtotal", 5}, {"manser", 2}, {"kuv_tut", 6}, {"on_odeme", 15}, {"harici_kuv_tut", 3}});
    // The target's own adjustments, set so the test can show which side wins.
    f.sql("UPDATE Q_master_table SET indtotal = 1, kuv_tut = 4, pax = 1, indpercent = 50 WHERE Masa = '8'");
    f.mark();
    f.tap("8");
    // The source's percent 10 beats the target's 50, covers add up to 6 + 4 = 10, pax to 2 + 1 =
    // 3, and the target's indtotal 1 is replaced.
    const Row row = f.table_row("8");
    EXPECT_EQ(row.text("servpercent"), "10");
    EXPECT_EQ(row.text("indpercent"), "10");
    EXPECT_EQ(row.text("kuv_tut"), "10");
    EXPECT_EQ(row.text("pax"), "3");
    EXPECT_EQ(row.text("on_odeme"), "15");
    EXPECT_EQ(row.text("harici_kuv_tut"), "3");
    EXPECT_EQ(row.text("manser"), "2");
    // 50 - 10 % + 2 manual service + 10 covers + 10 % service
    EXPECT_EQ(row.text("indtotal"), "5");
    // 62 = 50 − 5 discount + 2 manual service + 10 covers + 5 service, both percentages taken on
    // the line total of 50.
    EXPECT_EQ(row.text("subtotal"), "62");
}

TEST(BillTransfer, QueueIsPrintedFromTheTarget)
{
    Transfer f;
    f.mark();
    // The first tap on 8 completes the move and clears the mark; the second selects table 8, whose
    // queue the send then prints.
    f.tap("8");
    f.tap("8");
    btnGonderClick(f.t());

    const QByteArray ticket = f.printed("mutfak");
    EXPECT_TRUE(ticket.contains("P.O.S.:Salon Masa:8    --2")) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains("Pide....")) << ticket.toStdString();
    const QByteArray returned = f.printed("bar");
    // The Ayran row was queued with iade 1, and its bar ticket still prints as a return.
    EXPECT_TRUE(returned.contains("I A D E")) << "the return stays a return";
    EXPECT_TRUE(returned.contains("Garson: Ali Masa:8"));
    EXPECT_TRUE(returned.contains("Ayran...."));
    EXPECT_TRUE(f.queued("8").isEmpty());
}

TEST(BillTransfer, DiscountMarkerFollowsTheBill)
{
    Transfer f({}, {{"indpercent", 10}});
    // Markers on the source, the target and an unrelated table.
    f.insert("Q_disc_mdy", {{"waiter", "Müdür"}, {"hall_name", BillingFixture::kHall}, {"masa", "3"}});
    f.insert("Q_disc_mdy", {{"waiter", "Eski"}, {"hall_name", BillingFixture::kHall}, {"masa", "8"}});
    f.insert("Q_disc_mdy", {{"waiter", "Veli"}, {"hall_name", BillingFixture::kHall}, {"masa", "9"}});
    f.mark();
    f.tap("8");
    // The source's marker moves to the target under the padded number; the target's own row and
    // table 9's row stay.
    EXPECT_EQ(f.texts("SELECT * FROM Q_disc_mdy ORDER BY masa, auto_no", {"waiter", "hall_name", "masa"}),
              (QStringList{"Eski|Salon|8", "Müdür|Salon|8    ", "Veli|Salon|9"}))
        << "the target keeps the marker of its own discount";
}

TEST(BillTransfer, BothNumberedWaitsForAnotherTable)
{
    Transfer f({}, {{"Adsno", 12}});
    // Both tables now carry a bill number, 12 and 7.
    f.sql("UPDATE Q_master_table SET Adsno = 7, waiter = 'Veli', total = 5, subtotal = 5 WHERE Masa = '8'");
    f.add_line("8", "Su", 1, 5);
    f.mark();
    const QStringList before = f.snapshot();

    // With both bills numbered, tapping 8 opens no dialog, changes nothing and keeps the mark, so
    // a free table can still be chosen.
    f.tap("8");
    EXPECT_TRUE(f.tt.ui.dialogs.empty());
    EXPECT_EQ(f.snapshot(), before);
    EXPECT_EQ(f.t().transfer_source.value_or(TableKey{}).table, "3    ") << "the mark stays";

    f.tap("9");
    EXPECT_EQ(f.lines("9"), kMoved);
    // The free table 9 takes the bill, and the source's number 12 goes with it.
    EXPECT_EQ(f.table_text("9", "Adsno"), "12");
}

TEST(BillTransfer, RefusedOrTappedBackNothingMoves)
{
    struct Case {
        const char* name;
        const char* tapped;
        int answer;
        size_t dialogs;
    };
    // Answer 1 refuses the confirmation; tapping the source again is no transfer and asks nothing.
    const Case cases[] = {
        {"confirmation refused", "8", 1, 1},
        {"the source tapped again", "3", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transfer f;
        f.mark();
        const QStringList before = f.snapshot();
        f.tt.ui.dialog_answers = {c.answer};
        f.tap(c.tapped);
        EXPECT_EQ(f.tt.ui.dialogs.size(), c.dialogs);
        EXPECT_EQ(f.snapshot(), before);
        // Either way the mark is dropped.
        EXPECT_FALSE(f.t().transfer_source);
    }
}

TEST(BillTransfer, MarkingTheSource)
{
    struct Case {
        const char* name;
        QVariantMap hall;
        const char* table;
        std::deque<std::optional<QString>> answers;
        std::vector<PromptMode> prompts;
        bool marked;
    };
    const auto asked = std::vector<PromptMode>{PromptMode::AdminTransfer};
    const Case cases[] = {
        {"plain", {}, "3", {}, {}, true},
        {"manager's password given", {{"ask_bill_trnsfer", 1}}, "3", {"9999"}, asked, true},
        {"manager's password cancelled", {{"ask_bill_trnsfer", 1}}, "3", {std::nullopt}, asked, false},
        {"manager's password 0 reads as a refusal", {{"ask_bill_trnsfer", 1}}, "3", {"0"}, asked, false},
        {"credit hall", {{"aqua", 1}}, "3", {}, {}, false},
        {"table without lines", {}, "9", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transfer f(c.hall);
        f.tap(c.table);
        // The answers are scripted after the tap, so the tap uses none of them; prompts are
        // cleared so that only those from marking are compared.
        f.tt.ui.prompt_answers = c.answers;
        f.tt.ui.prompts.clear();
        mark_bill_for_transfer(f.t());
        EXPECT_EQ(f.tt.ui.prompts, c.prompts);
        EXPECT_EQ(f.t().transfer_source.has_value(), c.marked);
        // The mark's hall is kHall when a mark is set and empty otherwise.
        EXPECT_EQ(f.t().transfer_source.value_or(TableKey{}).hall, c.marked ? BillingFixture::kHall : QString());
    }
}

TEST(BillTransfer, FailingMidwayLeavesNothing)
{
    Transfer f({}, {{"indpercent", 10}});
    f.insert("Q_disc_mdy", {{"waiter", "Müdür"}, {"hall_name", BillingFixture::kHall}, {"masa", "3"}});
    f.mark();
    // The journal is the transfer's last write.
    f.sql("DROP TABLE Q_bugs");
    // Q_bugs is left out of the snapshot because it no longer exists.
    const QStringList before = f.snapshot({"Q_bugs"});

    EXPECT_THROW(f.tap("8"), Error);

    // The throw leaves every other table exactly as before, so none of the transfer's earlier
    // writes remain.
    EXPECT_EQ(f.snapshot({"Q_bugs"}), before);
    EXPECT_EQ(f.t().transfer_source.value_or(TableKey{}).table, "3    ") << "the next tap tries again";
}

TEST(BillTransfer, SourceMovedMeanwhileOnAnotherTerminal)
{
    Transfer f;
    f.mark();

    // Another terminal moves the same bill to table 9 between the mark and the tap.
    const std::unique_ptr<Database> connection = f.tt.database.connect();
    ScriptedUi other_ui;
    Terminal other(*connection, TestTerminal::default_station(), {}, f.tt.clock, other_ui,
                   ErrorLog(f.tt.database.path("other.error.log"), f.tt.clock));
    other.selection.hall = BillingFixture::kHall;
    // The other terminal marks table 3 without padding and moves the bill to 9 directly.
    other.transfer_source = TableKey{BillingFixture::kHall, "3"};
    other.selection.table = "9";
    move_marked_bill(other);
    ASSERT_EQ(f.lines("9"), kMoved);

    // f's mark still points at table 3, which is empty by now.
    f.tap("8");

    EXPECT_TRUE(f.lines("8").isEmpty());
    EXPECT_EQ(f.row_text("8", kTableColumns), "|||0|0|0|0|0") << "nothing of the emptied source lands here";
    EXPECT_EQ(f.lines("9"), kMoved);
    // Only the other terminal's move is journaled; f's tap moves and writes nothing.
    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_bugs"), 1);
    EXPECT_FALSE(f.t().transfer_source);
}

} // namespace
