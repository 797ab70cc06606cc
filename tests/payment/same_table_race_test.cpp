// Two terminals act on the same tables at the same moment.
#include "bill_printing/bill_layouts.h"
#include "bill_printing/bill_number.h"
#include "bill_printing/bill_print.h"
#include "bill_printing/closing_receipt.h"
#include "billing_fixture.h"
#include "payment/bill_closing.h"
#include "terminal/table_queries.h"

#include <QSet>
#include <latch>
#include <thread>

using namespace quil;
using namespace quil::test;

namespace {

constexpr int kTables = 6;

// Tables 1 to kTables, each with one line of 10 and stored totals of 10, bill
// number `numbered` + table number (0: none).
struct SameTables : BillingFixture {
    explicit SameTables(int numbered)
    {
        add_hall({{"quilhesapkapat", 1}});
        for (int i = 1; i <= kTables; ++i) {
            const QString masa = QString::number(i);
            add_table(masa,
                      {{"waiter", "Ali"}, {"total", 10}, {"subtotal", 10}, {"Adsno", numbered ? numbered + i : 0}});
            add_line(masa, "Kebap", 1, 10);
            if (numbered)
                insert("Q_adisyon", {{"adisyon", numbered + i}});
        }
    }

    // Two terminals, each on its own connection, start together and run `action`
    // on every table in turn. Returns the lines of their error logs.
    QStringList race(const std::function<void(Terminal&)>& action)
    {
        std::latch start(2);
        const auto station = [&](int index) {
            auto connection = tt.database.connect();
            ScriptedUi ui;
            // Each station has its own bill printer.
            Settings settings = printer_settings(printers);
            settings.printer_aliases.insert("BILL", "file:" + printers.filePath(QString("bill%1.prn").arg(index)));
            StationConfig config = TestTerminal::default_station();
            config.gar = QString("Kasa %1").arg(index);
            Terminal terminal(*connection, config, settings, tt.clock, ui,
                              ErrorLog(tt.database.path(QString("station%1.error.log").arg(index)), tt.clock));
            terminal.selection.hall = kHall;
            start.arrive_and_wait();
            for (int i = 1; i <= kTables; ++i) {
                terminal.selection.table = QString::number(i);
                terminal.selection.bill_number = "0";
                load_table_row(terminal);
                terminal.handle([&] { action(terminal); });
            }
        };
        std::thread first(station, 1);
        std::thread second(station, 2);
        first.join();
        second.join();
        QStringList errors;
        for (int index : {1, 2}) {
            QFile log(tt.database.path(QString("station%1.error.log").arg(index)));
            if (log.open(QIODevice::ReadOnly))
                errors += QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        }
        return errors;
    }
};

} // namespace

// Both close every table: each bill is posted once, by whichever came first.
TEST(SameTableRace, ClosingTheSameTableAtOncePostsOnce)
{
    SameTables f(100);
    EXPECT_EQ(f.race([](Terminal& t) { close_bill(t, "NAKIT"); }), QStringList());

    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_kasa_detay"), kTables);
    EXPECT_EQ(f.count("SELECT COUNT(DISTINCT ADEGIS) AS n FROM Q_kasa_detay"), kTables);
    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_Customer_details"), kTables);
    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_Items_mov"), kTables);
    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_master_detay"), 0);
}

// Both print the bill of every unnumbered table: each table gets one number, and
// both prints of a table carry it.
TEST(SameTableRace, PrintingTheSameBillAtOnceDrawsOneNumber)
{
    SameTables f(0);
    EXPECT_EQ(f.race([](Terminal& t) { btnFisClick(t); }), QStringList());

    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_adisyon"), kTables);
    QSet<QString> numbers;
    for (int i = 1; i <= kTables; ++i) {
        const Row table = f.table_row(QString::number(i));
        EXPECT_EQ(table.text("adisyaz"), "1");
        numbers.insert(table.text("Adsno"));
    }
    EXPECT_EQ(numbers.size(), kTables);
    EXPECT_FALSE(numbers.contains("0"));
}

// A table whose stored totals drifted from its lines (150 / 160 stored, lines of
// 10) gets its first bill, a reprint and its closing at what its lines make.
TEST(DriftedTotals, AreRecomputedBeforeTheBillAndTheClosing)
{
    struct Case {
        const char* action;
        std::function<void(Terminal&)> run;
        std::function<void(SameTables&)> check;
    };
    const Case cases[] = {
        {"bill print", [](Terminal& t) { btnFisClick(t); },
         [](SameTables& f) {
             EXPECT_EQ(f.table_text("1", "total"), "10");
             EXPECT_EQ(f.table_text("1", "subtotal"), "10");
             EXPECT_TRUE(f.printed("bill").contains("10.00"));
             EXPECT_FALSE(f.printed("bill").contains("160"));
         }},
        {"reprint of a numbered bill",
         [](Terminal& t) {
             t.db.exec("UPDATE Q_master_table SET Adsno = '77' WHERE Masa = '1'");
             t.selection.bill_number = "77";
             btnFisClick(t);
         },
         [](SameTables& f) {
             EXPECT_EQ(f.table_text("1", "Adsno"), "77");
             EXPECT_EQ(f.table_text("1", "subtotal"), "10");
             EXPECT_TRUE(f.printed("bill").contains("10.00"));
             EXPECT_FALSE(f.printed("bill").contains("160"));
         }},
        {"closing", [](Terminal& t) { close_bill(t, "NAKIT"); },
         [](SameTables& f) {
             EXPECT_EQ(f.texts("SELECT Alacak FROM Q_kasa_detay", {"Alacak"}), QStringList{"10"});
             EXPECT_EQ(f.texts("SELECT tutar FROM Q_adisyon", {"tutar"}), QStringList{"10"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        SameTables f(0);
        f.sql("UPDATE Q_master_table SET total = 150, subtotal = 160 WHERE Masa = '1'");
        f.select("1");
        ASSERT_TRUE(f.t().handle([&] { c.run(f.t()); }));
        c.check(f);
    }
}

// The bill and the closing receipt print the row as the recalculation before
// them stored it: byte for byte what a print that reads the row afresh gives, on
// a drifted table with a discount, service and covers.
TEST(DriftedTotals, PrintsShowTheRowAsStored)
{
    struct Case {
        const char* document;
        std::function<void(Terminal&)> after_recalculation;
        std::function<void(Terminal&)> reading_afresh;
    };
    const Case cases[] = {
        {"bill", [](Terminal& t) { btnFisClick(t); }, [](Terminal& t) { samsung350termal(t); }},
        {"closing receipt",
         [](Terminal& t) {
             ASSERT_TRUE(ensure_bill_number(t, TableWithoutBill::LeftAsIs));
             print_closing_receipt(t, QString());
         },
         [](Terminal& t) { load_and_print_closing_receipt(t, QString()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        SameTables f(0);
        f.sql("UPDATE Q_master_table SET total = 150, subtotal = 160, indpercent = 10, manindyuz = 2, "
              "servpercent = 12.5, manser = 3, kuv_tut = 7.5, pax = 3 WHERE Masa = '1'");
        f.select("1");
        ASSERT_TRUE(f.t().handle([&] { c.after_recalculation(f.t()); }));
        const QByteArray printed = f.printed("bill");
        // 10 - 1 - 2 + 3 + 7.5 + 1.25
        EXPECT_TRUE(printed.contains("18.75")) << printed.toStdString();
        QFile::remove(f.printers.filePath("bill.prn"));

        ASSERT_TRUE(f.t().handle([&] { c.reading_afresh(f.t()); }));

        EXPECT_EQ(f.printed("bill"), printed);
        EXPECT_EQ(f.table_text("1", "subtotal"), "18.75");
    }
}
