// The "Adisyon" button: bill numbers, journal slots, the choice of the layout and
// the checks that stop a print.
#include "bill_fixture.h"

#include "bill_printing/bill_print.h"
#include "bill_printing/closing_receipt.h"
#include "printing/print_channel.h"

#include <QFile>
#include <latch>
#include <thread>

using namespace quil;
using namespace quil::test;

namespace {

// The exact text of the warning for a hall without a usable printer model; expect_message compares
// it whole.
const QString kNoPrinterModel = "Lütfen Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !";
const QString kUnsentOrders = "Gönderilmeyi Bekleyen Sparişler Var  !";

class BillPrint : public BillTest {
protected:
    // Every test starts from one table whose total and subtotal are 87.5, holding one item at that
    // price, loaded as the selection, so a print has something to lay out.
    void SetUp() override
    {
        table("total", 87.5);
        table("subtotal", 87.5);
        add_item("Mantı", 1, 87.5);
        select_table();
    }

    // Lists every number the counter table Q_adisyon has handed out, in ascending order; tests
    // compare its size before and after a click to tell whether a number was drawn.
    QList<qint64> counter()
    {
        QList<qint64> numbers;
        for (const Row& row : t().db.select("SELECT adisyon FROM Q_adisyon ORDER BY adisyon"))
            numbers << qint64(row.number("adisyon"));
        return numbers;
    }
    Rows journal() { return t().db.select("SELECT * FROM Q_bugs ORDER BY B_ID"); }
    // Exactly one message box, with the given text, the fixed warning title and the warning icon;
    // the ASSERT stops the test before indexing an empty list.
    void expect_message(const QString& text)
    {
        ASSERT_EQ(tt.ui.messages.size(), 1u);
        EXPECT_EQ(tt.ui.messages[0].text, text);
        EXPECT_EQ(tt.ui.messages[0].title, "D İ K K A T . . .");
        EXPECT_EQ(tt.ui.messages[0].icon, Ui::Icon::Warning);
    }
    // A stopped print leaves no printer output, no bill text file and the table's printed flag
    // adisyaz at "0".
    void expect_nothing_printed()
    {
        EXPECT_FALSE(exists("bill.prn"));
        EXPECT_FALSE(exists("hesyaz.txt"));
        EXPECT_EQ(table_text("adisyaz"), "0");
    }
};

TEST_F(BillPrint, ATableWithoutNumberGetsTheNextOne)
{
    struct Case {
        QList<int> issued; // numbers already in the counter
        QString field;     // the table's bill number field
        QString number;
    };
    // With an empty counter, both "0" and an empty field draw 1. With 3, 57 and 12 issued, the
    // next number is 58: one above the largest, not above the count of 3, so gaps are not
    // refilled.
    const Case cases[] = {
        {{}, "0", "1"},
        {{}, "", "1"},
        {{3, 57, 12}, "0", "58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        // Each case starts from a fresh counter and an unnumbered, unprinted table, so the cases
        // do not feed each other.
        sql("DELETE FROM Q_adisyon");
        for (int n : c.issued)
            sql("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {n});
        table("Adsno", 0);
        table("adisyaz", 0);
        t().selection.bill_number = c.field;

        btnFisClick(t());

        // The drawn number must reach the screen selection, the table row, the counter exactly
        // once, and the last journal line, whose name column reads "Ads: " plus the number.
        EXPECT_EQ(t().selection.bill_number, c.number);
        EXPECT_EQ(table_text("Adsno"), c.number);
        EXPECT_EQ(counter().count(c.number.toLongLong()), 1);
        EXPECT_EQ(counter().size(), c.issued.size() + 1);
        EXPECT_EQ(journal().last().text("URUN_ADI"), "Ads: " + c.number);
        EXPECT_EQ(journal().last().text("adisyon"), c.number);
        EXPECT_EQ(table_text("adisyaz"), "1");
    }
}

TEST_F(BillPrint, ATableWithANumberKeepsItAndJournalsThePrint)
{
    // The fixture's row already carries 12, as the expectations show, so nothing is drawn and the
    // counter stays {40}.
    sql("INSERT INTO Q_adisyon (adisyon) VALUES (40)");

    btnFisClick(t());

    EXPECT_EQ(counter(), QList<qint64>{40});
    EXPECT_EQ(table_text("Adsno"), "12");
    const Rows rows = journal();
    ASSERT_EQ(rows.size(), 1);
    const Row& row = rows[0];
    EXPECT_EQ(row.text("sebep"), "Adisyon Yaz");
    EXPECT_EQ(row.text("URUN_ADI"), "Ads: 12");
    // ADET of the journal line holds the table total from SetUp, 87.5.
    EXPECT_EQ(row.text("ADET"), "87.5");
    EXPECT_EQ(row.text("deta"), "");
    EXPECT_EQ(row.text("bill_trans"), "");
    EXPECT_EQ(row.text("hall_name"), kHall);
    EXPECT_EQ(row.text("masa"), kTable);
    EXPECT_EQ(row.text("adisyon"), "12");
    EXPECT_EQ(row.text("Garson"), "Ahmet");
    EXPECT_FALSE(printed().isEmpty());
    EXPECT_EQ(table_text("adisyaz"), "1");
    EXPECT_TRUE(tt.ui.messages.empty());
}

TEST_F(BillPrint, NoPrinterModelStopsBeforeTheNumber)
{
    // With which_prnt null the check fires before any number is looked at: counter and journal
    // stay empty, and the row keeps 12 although the selection says "0".
    hall("which_prnt", QVariant());
    t().selection.bill_number = "0";

    btnFisClick(t());

    expect_message(kNoPrinterModel);
    EXPECT_TRUE(counter().isEmpty());
    EXPECT_EQ(table_text("Adsno"), "12");
    EXPECT_TRUE(journal().isEmpty());
    expect_nothing_printed();
}

TEST_F(BillPrint, AModelWithoutLayoutIssuesAndJournalsThenShowsTheMessage)
{
    // Models 0 and 9 pass the first check but have no layout, so the number is drawn and journaled
    // before the warning. The second pass resets Adsno, so the counter ends as {1, 2}.
    for (int model : {0, 9}) {
        SCOPED_TRACE(model);
        hall("which_prnt", model);
        table("Adsno", 0);
        t().selection.bill_number = "0";
        tt.ui.messages.clear();

        btnFisClick(t());

        expect_message(kNoPrinterModel);
        EXPECT_EQ(table_text("Adsno"), t().selection.bill_number);
        EXPECT_EQ(journal().last().text("URUN_ADI"), "Ads: " + t().selection.bill_number);
        expect_nothing_printed();
    }
    EXPECT_EQ(counter(), (QList<qint64>{1, 2}));
}

TEST_F(BillPrint, NoTableSelectedDoesNothing)
{
    // An empty table name ends the click at once: no message, no number, no journal line, no grid
    // refresh.
    t().selection.table = "";
    t().selection.bill_number = "0";
    btnFisClick(t());
    EXPECT_TRUE(tt.ui.messages.empty());
    EXPECT_TRUE(counter().isEmpty());
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(tt.ui.grid_refreshes, 0);
}

TEST_F(BillPrint, WaitingKitchenLinesInAnyDepartmentRefuseThePrint)
{
    // Two departments with printers; only the second one has a line waiting.
    add_waiting_line("BAR");
    add_waiting_line("MUTFAK");
    // BAR's waiting line is replaced by a return (iade 1). The next test shows that such a line
    // holds no bill, so only MUTFAK's line stops the print.
    sql("DELETE FROM Q_master_delete WHERE department = 'BAR'");
    sql("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet, department, gndr, iade) "
        "VALUES (?, ?, 'Su', 1, 'BAR', 'gonder', 1)",
        {kHall, kTable});
    table("Adsno", 0);
    t().selection.bill_number = "0";

    btnFisClick(t());

    // The unsent-orders warning comes after the number is drawn and journaled. busy_depth back at
    // 0 shows the busy state was left even on this early exit.
    expect_message(kUnsentOrders);
    EXPECT_EQ(table_text("Adsno"), "1") << "the number is issued before the layout refuses";
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(journal().last().text("URUN_ADI"), "Ads: 1");
    expect_nothing_printed();
    EXPECT_EQ(tt.ui.grid_refreshes, 0);
    EXPECT_EQ(tt.ui.busy_depth, 0);
}

TEST_F(BillPrint, LinesNoKitchenPrinterWillTakeDoNotHoldTheBill)
{
    // Each case leaves one line that no kitchen printer takes: its department has no printer row,
    // it is a return, or its gndr is not "gonder". The bill prints with no message and adisyaz
    // turns to "1".
    struct Case {
        const char* what;
        QString department; // has a printer row unless "NONE"
        QString gndr;
        int iade;
    };
    const Case cases[] = {
        {"department without a printer", "NONE", "gonder", 0},
        {"a return", "MUTFAK", "gonder", 1},
        {"not marked for sending", "MUTFAK", "bekle", 0},
    };
    // Only MUTFAK gets a printer row, which is what gives the "NONE" case a department without
    // one.
    sql("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES (?, 'MUTFAK', 'KITCHEN')", {kHall});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM Q_master_delete");
        sql("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet, department, gndr, iade) "
            "VALUES (?, ?, 'Su', 1, ?, ?, ?)",
            {kHall, kTable, c.department, c.gndr, c.iade});
        table("adisyaz", 0);
        btnFisClick(t());
        EXPECT_TRUE(tt.ui.messages.empty());
        EXPECT_EQ(table_text("adisyaz"), "1");
    }
}

TEST_F(BillPrint, AnEmptyNumericColumnEndsThePrintBeforeAnythingIsSentOrMarked)
{
    // A null manser makes the number conversion fail. handle returns false, the error log names
    // the column, and nothing is printed or marked.
    table("manser", QVariant()); // read by the recalculation and the layout alike
    EXPECT_FALSE(t().handle([&] { btnFisClick(t()); }));
    expect_nothing_printed();
    QFile log(tt.database.path("quil.error.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("manser"));
    EXPECT_EQ(tt.ui.busy_depth, 0);
}

// A print that failed before on another printer is no failure of this bill.
TEST_F(BillPrint, AnEarlierFailedPrintElsewhereDoesNotStopTheBill)
{
    // A job sent to the BAR-OUT alias fails first. The bill after it must still print without a
    // message, so that failure leaves nothing behind that blocks the next job.
    EXPECT_FALSE(send_print_job(t(), {"Ayran"}, "siparis.txt", "BAR-OUT", SendMode::Plain));
    EXPECT_TRUE(t().handle([&] { btnFisClick(t()); }));
    EXPECT_TRUE(tt.ui.messages.empty());
    EXPECT_FALSE(printed().isEmpty());
    EXPECT_EQ(table_text("adisyaz"), "1");
}

// A bill that does not reach its printer is no printed bill: the waiter is told at
// once, the error log has the line, the table keeps its number unmarked, and the
// next print is not stopped by the old failure and prints that same number.
TEST_F(BillPrint, AFailedPrintLeavesTheBillUnprintedAndTheNextPrintWorks)
{
    // The offline folder is never created, so the "file:" form and the plain path both name a
    // device that cannot be opened; the third case gives no path at all.
    const QString missing = tt.database.path("offline/bill.prn");
    struct Case {
        const char* why;
        QString printer; // which_port
        QString adi_ed;  // "0": the print draws the number
    };
    const Case cases[] = {
        {"missing device, new number", "file:" + missing, "0"},
        {"missing device, numbered table", missing, "12"},
        {"empty printer path", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        table("Adsno", c.adi_ed.toInt());
        table("adisyaz", 0);
        t().selection.bill_number = c.adi_ed;
        tt.ui.messages.clear();
        QFile::remove(tt.database.path("bill.prn"));
        QFile::remove(tt.database.path("quil.error.log"));
        hall("which_port", c.printer);

        // handle returns true here: a failed bill print is reported by message and log, not by
        // exception. adisyaz stays "0", while the number, drawn or given, stays on the row and on
        // the screen.
        EXPECT_TRUE(t().handle([&] { btnFisClick(t()); }));
        expect_message("Adisyon yazdırılamadı: " + c.printer);
        EXPECT_EQ(table_text("adisyaz"), "0");
        const QString number = table_text("Adsno");
        EXPECT_NE(number, "0");
        EXPECT_EQ(t().selection.bill_number, number);
        QFile log(tt.database.path("quil.error.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains("not printed")) << c.why;

        // The retry on the working BILL alias prints that same number and draws none, so the
        // counter size does not change.
        hall("which_port", "BILL");
        const qsizetype issued = counter().size();
        tt.ui.messages.clear();
        EXPECT_TRUE(t().handle([&] { btnFisClick(t()); }));
        EXPECT_TRUE(tt.ui.messages.empty());
        EXPECT_TRUE(printed().contains(number.toLatin1()));
        EXPECT_EQ(table_text("adisyaz"), "1");
        EXPECT_EQ(table_text("Adsno"), number);
        EXPECT_EQ(counter().size(), issued);
    }
}

TEST_F(BillPrint, ASheetThatOverflowsAsksForNewPaperAfterThePageChangeLine)
{
    // Sixteen items at 10 overflow one sheet on models 2 and 4. The output carries the page change
    // line exactly once, the waiter gets one new-paper prompt, and the bill still counts as
    // printed.
    for (int model : {2, 4}) {
        SCOPED_TRACE(model);
        hall("which_prnt", model);
        // Drops the SetUp item so only the sixteen items are laid out, named "Urun 01" to "Urun
        // 16" with two digits padded by '0'.
        sql("DELETE FROM Q_master_detay");
        for (int i = 1; i <= 16; ++i)
            add_item(QString("Urun %1").arg(i, 2, 10, QChar('0')), 1, 10);
        tt.ui.messages.clear();

        btnFisClick(t());

        ASSERT_EQ(tt.ui.messages.size(), 1u);
        EXPECT_EQ(tt.ui.messages[0].text, " ONCE YAZICIYA YENI KAGIT TAKINIZ SONRA OK TUSUNA BASINIZ ");
        EXPECT_EQ(printed().count("\r\n0x030\r\n"), 1);
        EXPECT_EQ(table_text("adisyaz"), "1");
    }
}

TEST_F(BillPrint, NumberGivenMeanwhileByAnotherTerminalIsKept)
{
    // The screen still shows no number, but another terminal numbered the table.
    table("Adsno", 0);
    t().selection.bill_number = "0";
    // Written after the selection took "0", this stands for another terminal numbering the table.
    // The click rereads the row, keeps 31 and leaves Q_adisyon empty.
    table("Adsno", 31);

    btnFisClick(t());

    EXPECT_EQ(table_text("Adsno"), "31");
    EXPECT_TRUE(t().db.select("SELECT * FROM Q_adisyon").isEmpty()) << "no number is drawn";
    EXPECT_EQ(journal().last().text("URUN_ADI"), "Ads: 31");
}

TEST_F(BillPrint, QuotesInHallTableAndCustomerNamesArePrinted)
{
    // Single quotes in the hall, table and customer names: the row is still numbered 1 and marked
    // printed, and the hall, table and customer lines print the quotes unchanged.
    sql("UPDATE Q_Admin SET hall_name = ?", {"Kat'1"});
    sql("UPDATE Q_master_table SET hall_name = ?, Masa = ?, Adsno = 0", {"Kat'1", "O'5"});
    sql("UPDATE Q_master_detay SET hall_name = ?, masa = ?", {"Kat'1", "O'5"});
    sql("INSERT INTO Q_Customer (HESADI) VALUES (?)", {"D'Artagnan"});
    t().selection.hall = "Kat'1";
    t().selection.table = "O'5";
    t().selection.customer = "D'Artagnan";
    t().selection.bill_number = "0";
    select_table();

    btnFisClick(t());

    const Row row = t().db.first("SELECT Adsno, adisyaz FROM Q_master_table");
    EXPECT_EQ(row.text("Adsno"), "1");
    EXPECT_EQ(row.text("adisyaz"), "1");
    EXPECT_TRUE(printed().contains("Kat'1   O'5\r\n"));
    EXPECT_TRUE(printed().contains("Cari Hesap: D'Artagnan\r\n"));
}

// A person reading the bill rounds each amount half up from its decimal form;
// the doubles of 1.005, 2.675, 1.045, 4.725 and 4.265 lie just below their
// halves and once printed 1.00, 2.67, 1.04, 4.72 and 4.26. The closing receipt
// prints the same amounts.
TEST_F(BillPrint, HalfCentAmountsRoundUpOnTheBillAndTheClosingReceipt)
{
    // Items print 1.05, 2.68 and 1.01. The total column, 4.725, prints 4.73 on the "Ara Toplam"
    // line, and the subtotal column, 4.265, prints 4.27 as the grand total.
    sql("DELETE FROM Q_master_detay");
    add_item("Ayran", 1, 1.045);
    add_item("Kahve", 1, 2.675);
    add_item("Su", 3, 1.005);
    table("total", 4.725);
    table("manindyuz", 0.46);
    table("indtotal", 0.46);
    table("subtotal", 4.265);
    select_table();
    // The escape lines around the grand total; the bill and the closing receipt share these exact
    // bytes.
    const QString wide = esc({0x1B, 0x21, 0x14}), narrow = esc({0x1B, 0x21, 0x0E});
    const QStringList items = {H40,
                               S42,
                               "Ayran" + sp(16) + "  1" + sp(14) + "1.05",
                               "Kahve" + sp(16) + "  1" + sp(14) + "2.68",
                               "Su" + sp(19) + "  3" + sp(14) + "1.01",
                               S42,
                               "  Ara Toplam     :  " + sp(18) + "4.73",
                               S42};
    const QString discount = "  Indirim  0.46 :  " + sp(18) + "0.46";
    const QStringList grand_total = {wide, "   GENEL   TOPLAM  : " + sp(14) + "4.27", narrow};
    const QStringList paper_end = {"", "", esc({0x1B, 0x65}), esc({0x1B, 0x21}), esc({0x1B}), esc({0x1B, 0x69}),
                                   "", ""};

    btnFisClick(t());
    // The bill shows the discount's amount on its percent line too.
    const QStringList bill = QStringList{"Bahçe   5", "", narrow, "Tarih  : 13.12.2026   12:30:00", "Garson : Ahmet"} +
                             items + QStringList{"  Indirim % 0.00 :  " + sp(18) + "0.46", S42, discount, S42} +
                             grand_total + QStringList{Thanks13} + paper_end;
    EXPECT_EQ(QString::fromLatin1(printed()), QString::fromLatin1(bytes_of(at_printer(bill))));

    // Clears the bill's output so printed() holds only the closing receipt. The receipt repeats
    // the item, discount and grand total lines, but has no percent discount line.
    QFile::remove(tt.database.path("bill.prn"));
    load_and_print_closing_receipt(t(), "Nakit");
    const QStringList receipt =
        QStringList{"Tarih   : 13.12.2026   12:30:00", "P.O.S   : Bahçe Masa: 5   Kuver: 2", "Garson  : Ahmet"} +
        items + QStringList{discount, S42} + grand_total + QStringList{"", "Odeme Tipi:...Nakit"} + paper_end;
    EXPECT_EQ(QString::fromLatin1(printed()), QString::fromLatin1(bytes_of(at_printer(receipt))));
}

TEST_F(BillPrint, TwoTerminalsPrintingAtTheSameMomentNeverShareANumber)
{
    // Two halls with twelve tables each, all unnumbered with a total of 10, so every one of the 24
    // clicks must draw a number.
    constexpr int kTables = 12;
    sql("INSERT INTO Q_Admin (hall_name, which_port, which_prnt) VALUES ('Teras', 'BILL', 3)");
    for (int i = 1; i <= kTables; ++i) {
        for (const char* hall : {"Bahçe", "Teras"})
            sql("INSERT INTO Q_master_table (hall_name, Masa, waiter, Adsno, pax, subtotal, total, servpercent, "
                "indpercent, indtotal, manser, manindyuz, kuv_tut, on_odeme) "
                "VALUES (?, ?, 'Ali', 0, 1, 10, 10, 0, 0, 0, 0, 0, 0, 0)",
                {QString::fromUtf8(hall), QString("T%1").arg(i)});
    }
    // Both threads wait here so that their loops start together and their draws from the counter
    // overlap.
    std::latch start(2);
    struct Station {
        QString hall;
        QString printer;
        QStringList numbers;
        bool failed = false;
    };
    Station stations[] = {{"Bahçe", "bill1.prn", {}}, {"Teras", "bill2.prn", {}}};
    // Each station has its own connection, clock, UI, settings and error log; only the database is
    // shared between the two.
    const auto run = [&](Station& station) {
        auto db = tt.database.connect();
        FixedClock clock;
        ScriptedUi ui;
        Settings settings;
        // BILL maps to a separate file per station, so each station's bills and log stay apart.
        settings.printer_aliases = {{"BILL", "file:" + tt.database.path(station.printer)}};
        Terminal terminal(*db, TestTerminal::default_station(), settings, clock, ui,
                          ErrorLog(tt.database.path(station.printer + ".log"), clock));
        terminal.selection.hall = station.hall;
        start.arrive_and_wait();
        for (int i = 1; i <= kTables; ++i) {
            terminal.selection.table = QString("T%1").arg(i);
            terminal.selection.bill_number = "0";
            load_table_row(terminal);
            station.failed |= !terminal.handle([&] { btnFisClick(terminal); });
            station.numbers << terminal.selection.bill_number;
        }
    };
    std::thread first(run, std::ref(stations[0]));
    std::thread second(run, std::ref(stations[1]));
    first.join();
    second.join();

    // 24 distinct numbers, each matching its table row. The counter has one entry per click and
    // ends at 24.
    QSet<QString> numbers;
    for (const Station& station : stations) {
        EXPECT_FALSE(station.failed);
        for (int i = 1; i <= kTables; ++i) {
            numbers.insert(station.numbers[i - 1]);
            EXPECT_EQ(t().db
                          .first("SELECT Adsno FROM Q_master_table WHERE hall_name = ? AND Masa = ?",
                                 {station.hall, QString("T%1").arg(i)})
                          .text("Adsno"),
                      station.numbers[i - 1]);
        }
    }
    EXPECT_EQ(numbers.size(), 2 * kTables);
    ASSERT_EQ(counter().size(), 2 * kTables);
    EXPECT_EQ(counter().last(), 2 * kTables);
}

} // namespace
