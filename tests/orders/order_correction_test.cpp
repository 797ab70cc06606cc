#include "order_table.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quil;
using quil::test::OrderTable;

TEST(OrderCorrection, TakesBackFromTheQueuedLineAndTheTable)
{
    struct Case {
        const char* added;
        std::optional<const char*> answer; // prompt answer; none: no prompt expected
        double remaining;                  // the item's count before (the station does not count)
        const char* left;                  // quantity left on both rows; "" when both are gone
        const char* line_total;
        const char* line_cost;
        const char* table_total;
        double remaining_after;
    };
    // Köfte: 12.5 a piece, cost 7 a piece.
    const Case cases[] = {
        {"1", std::nullopt, 0, "", "", "", "0", 0},          {"3", "1", 0, "2", "25", "14", "25", 0},
        {"3", "2", 2, "1", "12.5", "7", "12.5", 4},          {"3", "3", 5, "", "", "", "0", 8},
        {"2", "0.5", 0, "1.5", "18.75", "10.5", "18.75", 0},
    };
    for (const Case& c : cases) {
        OrderTable o;
        o.item({.name = "Köfte", .price = 12.5, .code = "K1", .remaining = c.remaining, .cost = 7});
        ASSERT_TRUE(o.add("Köfte", c.added));
        if (c.answer)
            o.ui.prompt_answers = {*c.answer};
        o.entry.correct(0);

        EXPECT_EQ(o.ui.prompts,
                  c.answer ? std::vector<PromptMode>{PromptMode::ReturnQuantity} : std::vector<PromptMode>{})
            << c.added;
        EXPECT_TRUE(o.ui.messages.empty());
        const Rows queue = o.queue();
        const Rows lines = o.lines();
        if (*c.left == 0) {
            EXPECT_TRUE(queue.isEmpty()) << c.added;
            EXPECT_TRUE(lines.isEmpty()) << c.added;
            EXPECT_TRUE(o.entry.queue().isEmpty()) << c.added;
        } else {
            ASSERT_EQ(queue.size(), 1);
            ASSERT_EQ(lines.size(), 1);
            EXPECT_EQ(queue[0].text("adet"), c.left) << c.added;
            EXPECT_EQ(lines[0].text("adet"), c.left) << c.added;
            EXPECT_EQ(lines[0].text("total"), c.line_total) << c.added;
            EXPECT_EQ(lines[0].text("mal"), c.line_cost) << c.added;
            EXPECT_EQ(o.entry.queue()[0].text("adet"), c.left) << c.added;
        }
        EXPECT_EQ(o.table_row().text("total"), c.table_total) << c.added;
        EXPECT_EQ(o.table_row().text("subtotal"), c.table_total) << c.added;
        EXPECT_EQ(o.remaining("K1"), c.remaining_after) << c.added;
        EXPECT_EQ(o.sends, 0);
    }
}

// Too much is refused before anything runs; a cancelled prompt takes back
// nothing but still sends the table (automatic printing) and reloads it.
TEST(OrderCorrection, TooMuchOrCancelledChangesNothing)
{
    struct Case {
        std::optional<QString> answer; // nothing: cancelled
        bool refused;
        int sends;
    };
    for (const Case& c : {Case{"4", true, 0}, Case{std::nullopt, false, 1}}) {
        SCOPED_TRACE(c.answer.value_or("cancelled").toStdString());
        OrderTable o;
        o.tt.sql("UPDATE Q_Admin SET auto_print = 1");
        o.item({.name = "Köfte", .price = 12.5, .code = "K1", .remaining = 2});
        ASSERT_TRUE(o.add("Köfte", "3"));
        o.ui.prompt_answers = {c.answer};
        const int refreshes = o.ui.grid_refreshes;
        o.entry.correct(0);

        if (c.refused) {
            ASSERT_EQ(o.ui.messages.size(), 1u);
            EXPECT_EQ(o.ui.messages[0].text, "Silinecek Miktar Fazla  !");
            EXPECT_EQ(o.ui.messages[0].title, "D İ K K A T . . .");
            EXPECT_EQ(o.ui.messages[0].icon, Ui::Icon::Warning);
        } else {
            EXPECT_TRUE(o.ui.messages.empty());
        }
        EXPECT_EQ(o.sends, c.sends);
        EXPECT_EQ(o.ui.grid_refreshes > refreshes, !c.refused) << "the table is reloaded after a cancel";
        EXPECT_EQ(o.queue()[0].text("adet"), "3");
        EXPECT_EQ(o.lines()[0].text("adet"), "3");
        EXPECT_EQ(o.lines()[0].text("total"), "37.5");
        EXPECT_EQ(o.table_row().text("total"), "37.5");
        EXPECT_EQ(o.remaining("K1"), 2);
    }
}

TEST(OrderCorrection, HallThatPrintsAutomaticallySendsAtOnce)
{
    OrderTable o;
    o.tt.sql("UPDATE Q_Admin SET auto_print = 1");
    o.item({.name = "Köfte", .price = 12.5});
    ASSERT_TRUE(o.add("Köfte", "1"));
    ASSERT_TRUE(o.add("Köfte", "2"));
    o.ui.prompt_answers = {"1"};
    o.entry.correct(0); // the newest: quantity 2
    EXPECT_EQ(o.sends, 1);
    EXPECT_EQ(o.lines()[1].text("adet"), "1");
    EXPECT_EQ(o.lines()[0].text("adet"), "1");
    EXPECT_GE(o.ui.grid_refreshes, 1);
}

TEST(OrderCorrection, QueuedLineWithoutItsOrderLineIsCorrectedAlone)
{
    OrderTable o;
    o.item({.name = "Köfte", .price = 10.0});
    o.item({.name = "Pilav", .price = 5.0});
    ASSERT_TRUE(o.add("Köfte", "2"));
    ASSERT_TRUE(o.add("Pilav", "3"));
    // The cash desk removed the Pilav line meanwhile; its queue row is still listed.
    o.tt.sql("DELETE FROM Q_master_detay WHERE ReceteAdi = 'Pilav'");
    o.ui.prompt_answers = {"1", "2"};

    o.entry.correct(0); // Pilav, 3 → 2
    Rows queue = o.queue();
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue[1].text("adet"), "2");
    EXPECT_EQ(queue[0].text("adet"), "2"); // Köfte untouched
    const Rows lines = o.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text("adet"), "2");
    EXPECT_EQ(lines[0].text("total"), "20");
    EXPECT_EQ(o.table_row().text("total"), "35"); // nothing to take off: the line is gone

    o.entry.correct(0); // Pilav, 2 → 0
    queue = o.queue();
    ASSERT_EQ(queue.size(), 1);
    EXPECT_EQ(queue[0].text("ReceteAdi"), "Köfte");
    EXPECT_EQ(o.lines().size(), 1);
}

// The count is given back in the correction's transaction: when it cannot be, the
// correction fails whole, and the line stays on the bill and in the queue.
TEST(OrderCorrection, ChangesNothingWhenTheCountCannotBeGivenBack)
{
    OrderTable o;
    o.tt.sql("UPDATE Q_Admin SET auto_print = 1");
    o.item({.name = "Köfte", .price = 12.5, .code = "K1", .remaining = 2});
    ASSERT_TRUE(o.add("Köfte", "1"));
    for (const char* view : {"Q_master_detay_w_n", "Q_master_detay_w_y"})
        o.tt.sql(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view)));
    o.tt.sql("DROP TABLE Q_ITEMS");
    EXPECT_FALSE(o.t.handle([&] { o.entry.correct(0); }));

    EXPECT_EQ(o.queue().size(), 1);
    EXPECT_EQ(o.lines().size(), 1);
    EXPECT_EQ(o.table_row().text("subtotal"), "12.5");
    EXPECT_EQ(o.sends, 0);
}

// Another table's add of a counted item, made while a correction gives some of it
// back, is kept: the count ends lowered by the one and raised by the other.
TEST(OrderCorrection, AnotherTablesAddMeanwhileIsNotUndone)
{
    OrderTable o;
    if (o.t.db.backend() != Backend::Postgres)
        GTEST_SKIP() << "every writer of the embedded file waits for the whole file";
    o.item({.name = "Köfte", .price = 12.5, .code = "K1", .remaining = 10});
    ASSERT_TRUE(o.add("Köfte", "3"));
    const double before = o.remaining("K1");
    bool other_added = false;
    o.t.db.set_statement_hook([&](const QString& sql) {
        if (other_added || !sql.startsWith("UPDATE Q_ITEMS SET bgnsat"))
            return;
        other_added = true;
        o.tt.database.connect()->exec("UPDATE Q_ITEMS SET bgnsat = bgnsat - 2 WHERE KODU = 'K1'");
    });
    o.ui.prompt_answers = {"1"};
    o.entry.correct(0);
    o.t.db.set_statement_hook({});

    ASSERT_TRUE(other_added);
    EXPECT_EQ(o.lines()[0].text("adet"), "2");
    EXPECT_EQ(o.remaining("K1"), before - 2 + 1);
}
