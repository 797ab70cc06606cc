#include "core/error.h"
#include "order_table.h"
#include "totals/bill_totals.h"

#include <QFile>
#include <gtest/gtest.h>

#include <thread>

using namespace quil;
using quil::test::MenuItem;
using quil::test::OrderTable;
using quil::test::TestTerminal;

TEST(OrderConsistency, AFailingOrderLineLeavesNothingOfItsAdd)
{
    StationConfig counting = TestTerminal::default_station();
    counting.krkt = "1";
    OrderTable o(counting);
    o.item({.name = "Köfte", .price = 12.5, .code = "K1", .options = true, .remaining = 5});
    ASSERT_TRUE(o.add("Köfte", "1"));
    const Row table_before = o.table_row();

    // A reserved line whose note is longer than the order line's column (100).
    o.ui.on_screen[Screen::oz_ekle_frm] = [&] {
        o.entry.options().type_text(QString(150, 'n'));
        o.entry.options().take();
    };
    o.select("Köfte");
    o.type("2");
    EXPECT_FALSE(o.t.handle([&] { o.entry.reserve(); }));

    EXPECT_EQ(o.queue().size(), 1);
    EXPECT_EQ(o.lines().size(), 1);
    EXPECT_EQ(o.journal().size(), 1);
    EXPECT_TRUE(o.rows("SELECT * FROM Q_Mars").isEmpty());
    EXPECT_EQ(o.t.db.first("SELECT SILME_NO FROM Q_SETUP").text("SILME_NO"), "1");
    EXPECT_EQ(o.remaining("K1"), 4);
    const Row table = o.table_row();
    for (const char* column : {"subtotal", "total", "waiter", "adisyaz", "today"})
        EXPECT_EQ(table.text(column), table_before.text(column)) << column;

    QFile log(o.t.log.path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("13.12.2026 12:30:00 : "));
}

TEST(OrderConsistency, CountUsedUpMeanwhileRefusesTheLine)
{
    StationConfig counting = TestTerminal::default_station();
    counting.krkt = "1";
    OrderTable o(counting);
    o.item({.name = "Balık", .price = -1.0, .code = "BA", .remaining = 3});
    // While the price is asked, another terminal takes all but one.
    o.ui.on_prompt = [&](PromptMode) { o.tt.sql("UPDATE Q_ITEMS SET bgnsat = 1 WHERE KODU = 'BA'"); };
    o.ui.prompt_answers = {"40"};
    EXPECT_FALSE(o.add("Balık", "2"));
    ASSERT_EQ(o.ui.messages.size(), 1u);
    EXPECT_EQ(o.ui.messages[0].text, "Ürün Kalmadı");
    EXPECT_EQ(o.remaining("BA"), 1);
    EXPECT_TRUE(o.lines().isEmpty());
    EXPECT_TRUE(o.queue().isEmpty());
    EXPECT_EQ(o.table_row().text("total"), "0");
}

namespace {

// One more terminal on its own connection, in the thread that runs it.
struct OtherTerminal {
    explicit OtherTerminal(const quil::test::TestDatabase& database,
                           StationConfig station = TestTerminal::default_station(), const QString& table = "5")
        : db(database.connect()),
          t(*db, std::move(station), Settings{}, clock, ui, ErrorLog(database.path("other.error.log"), clock)), entry(t)
    {
        t.selection.hall = "Salon";
        t.selection.table = table;
        t.order_waiter = "Veli";
        entry.show();
    }
    quil::test::FixedClock clock;
    quil::test::ScriptedUi ui;
    std::unique_ptr<Database> db;
    Terminal t;
    OrderEntry entry;
};

void add_lines(OrderEntry& entry, int count, const QString& item, QString* failure)
{
    try {
        for (int i = 0; i < count; ++i) {
            for (int g = 0; g < entry.groups().size(); ++g)
                if (entry.groups()[g].text("GRUP") == "Izgara")
                    entry.select_group(g);
            for (int j = 0; j < entry.items().size(); ++j)
                if (entry.items()[j].text("ADI") == item)
                    entry.select_item(j);
            entry.press_key("2");
            if (!entry.add())
                throw Error("add refused");
        }
    } catch (const std::exception& e) {
        *failure = QString::fromUtf8(e.what());
    }
}

} // namespace

TEST(OrderConsistency, TwoTerminalsAddingToOneTableAtOnce)
{
    OrderTable o;
    o.tt.sql("UPDATE Q_master_table SET kuv_tut = 4");
    o.item({.name = "Köfte", .price = 12.5});
    o.item({.name = "Pilav", .price = 3.25});
    o.entry.show();
    constexpr int kEach = 25;

    QString here_failure;
    QString there_failure;
    std::thread there([&] {
        try {
            OtherTerminal other(o.tt.database);
            add_lines(other.entry, kEach, "Pilav", &there_failure);
        } catch (const std::exception& e) {
            there_failure = QString::fromUtf8(e.what());
        }
    });
    add_lines(o.entry, kEach, "Köfte", &here_failure);
    there.join();
    ASSERT_TRUE(here_failure.isEmpty()) << here_failure.toStdString();
    ASSERT_TRUE(there_failure.isEmpty()) << there_failure.toStdString();

    const Rows lines = o.lines();
    ASSERT_EQ(lines.size(), 2 * kEach);
    QSet<QString> codes;
    double sum = 0;
    for (const Row& line : lines) {
        codes.insert(line.text("sil"));
        sum += line.number("total");
    }
    EXPECT_EQ(codes.size(), 2 * kEach);
    EXPECT_EQ(o.queue().size(), 2 * kEach);
    EXPECT_EQ(o.journal().size(), 2 * kEach);
    EXPECT_EQ(sum, kEach * 25 + kEach * 6.5);

    // The provisional totals lost no add: every line plus the cover charge once.
    EXPECT_DOUBLE_EQ(o.table_row().number("total"), sum + 4);
    o.t.selection.table = "5";
    recalculate_totals(o.t);
    EXPECT_DOUBLE_EQ(o.table_row().number("total"), sum);
    EXPECT_DOUBLE_EQ(o.table_row().number("subtotal"), sum + 4);
}

// Two tables adding the same counted item at once: every add lowers the count.
TEST(OrderConsistency, TwoTablesCountingOneItemAtOnce)
{
    StationConfig counting = TestTerminal::default_station();
    counting.krkt = "1";
    OrderTable o(counting);
    o.tt.sql("INSERT INTO Q_master_table (hall_name, Masa, sira, subtotal, total, kuv_tut, adisyaz, waiter, waipwd, "
             "servpercent, indpercent, manser, manindyuz) VALUES ('Salon', '6', 6, 0, 0, 0, 1, '', '', 0, 0, 0, 0)");
    o.item({.name = "Köfte", .price = 12.5, .code = "K1", .remaining = 250});
    constexpr int kEach = 25; // of two portions each

    QString here_failure;
    QString there_failure;
    std::thread there([&] {
        try {
            OtherTerminal other(o.tt.database, counting, "6");
            add_lines(other.entry, kEach, "Köfte", &there_failure);
        } catch (const std::exception& e) {
            there_failure = QString::fromUtf8(e.what());
        }
    });
    add_lines(o.entry, kEach, "Köfte", &here_failure);
    there.join();
    ASSERT_TRUE(here_failure.isEmpty()) << here_failure.toStdString();
    ASSERT_TRUE(there_failure.isEmpty()) << there_failure.toStdString();
    EXPECT_EQ(o.lines().size(), 2 * kEach);
    EXPECT_EQ(o.remaining("K1"), 250 - 2 * 2 * kEach);
}

// The queue list on a screen is read when the screen shows it: another terminal
// may send a row or take some of it back before this waiter's correction. The
// correction takes back only what the queue still holds, or changes nothing.
TEST(OrderConsistency, CorrectionFromAnOldListTakesOnlyWhatIsStillQueued)
{
    struct Case {
        const char* meanwhile; // "sent": another terminal sent the row; "taken": it took back 1
        const char* answer;    // the quantity this waiter takes back of the 2 the list shows
        bool refused;
        int queued_left;       // rows in the queue afterwards
        const char* line_left; // the order line's quantity; "" when it is gone
        const char* table_total;
    };
    const Case cases[] = {
        {"sent", "1", true, 0, "2", "25"},    // the kitchen has both: the bill keeps both
        {"taken", "2", true, 1, "1", "12.5"}, // only 1 left: never below nothing
        {"taken", "1", false, 0, "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.meanwhile) + " " + c.answer);
        OrderTable o;
        o.item({.name = "Köfte", .price = 12.5});
        ASSERT_TRUE(o.add("Köfte", "2"));
        ASSERT_EQ(o.entry.queue()[0].text("adet"), "2");
        if (QString(c.meanwhile) == "sent") {
            o.tt.sql("DELETE FROM Q_master_delete");
            o.tt.sql("UPDATE Q_master_detay SET yaz = 1");
        } else {
            OtherTerminal other(o.tt.database);
            other.ui.prompt_answers = {"1"};
            other.entry.correct(0);
            ASSERT_EQ(o.queue()[0].text("adet"), "1");
        }
        o.ui.prompt_answers = {c.answer};
        o.entry.correct(0);

        EXPECT_EQ(o.ui.messages.size() == 1 ? o.ui.messages[0].text : QString(),
                  c.refused ? "Silinecek Miktar Fazla  !" : "");
        EXPECT_EQ(o.queue().size(), c.queued_left);
        const Rows lines = o.lines();
        if (*c.line_left == 0) {
            EXPECT_TRUE(lines.isEmpty());
        } else {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_EQ(lines[0].text("adet"), c.line_left);
        }
        EXPECT_EQ(o.table_row().text("total"), c.table_total);
        EXPECT_EQ(o.entry.queue().size(), c.queued_left) << "the list shows the queue as it is now";
    }
}
