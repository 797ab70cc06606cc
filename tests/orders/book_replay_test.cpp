/*
 * Checks that replay_book writes each action held in an OrderBook to the order tables exactly
 * once. BookTable pairs the OrderTable fixture with a book file in the fixture's database folder.
 * Its take() records an action for table 5 of Salon and sets that action's ticket state. stored()
 * and applied() read back the lines with their queue rows and the count of applied actions. Each
 * test fills a book, stages a restart, a refusal, a closed table or a second station, then replays
 * and compares lines, table totals and what is left in the book.
 */
#include "core/error.h"
#include "core/numbers.h"
#include "order_table.h"
#include "terminal/book_replay.h"
#include "terminal/order_book.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace quil;
using quil::test::MenuItem;
using quil::test::OrderTable;

namespace {

// Every action in these tests is for this table, and its number is kept space-padded exactly as
// given.
const TableKey kTable{QStringLiteral("Salon"), QStringLiteral("5    ")};

// A line as offline order entry settles it, of an item of the fixture's menu.
LineDraft line(const QString& item, const QString& quantity, double price)
{
    LineDraft line;
    line.group = QStringLiteral("Izgara");
    line.articel_id = QStringLiteral("3");
    line.item_code = item;
    line.item_name = item;
    line.quantity = quantity;
    line.unit_price = Money(price);
    // The amount is the unit price times the parsed quantity; for example, "2" at 10 gives 20, and
    // the table totals asserted below add these amounts up.
    line.amount = (Money(price) * num::parse(quantity)).in_five_decimals();
    line.options_text = QStringLiteral("tag ") + item;
    line.department = QStringLiteral("MUTFAK");
    line.category = QStringLiteral("Yiyecek");
    line.line_waiter = QStringLiteral("Ali");
    line.table_waiter = QStringLiteral("Ali");
    line.table_waiter_code = QStringLiteral("1111");
    line.arrival_time = QStringLiteral("12:00:00");
    line.date = QStringLiteral("14.12.2026");
    line.time = QStringLiteral("12:05:00");
    return line;
}

// The order fixture with a book of its own beside its database.
struct BookTable {
    BookTable()
    {
        // Three menu items at 10 each, so every total asserted below is ten times the portions
        // written.
        for (const char* item : {"Köfte", "Şiş", "Ayran"})
            o.item({.name = item, .price = 10.0});
        open_book();
    }
    // Called again after a reset so the same file is read back from disk, as a restarted terminal
    // would read it.
    void open_book() { book = std::make_unique<OrderBook>(o.tt.database.path(QStringLiteral("orders.book"))); }

    BookAction take(const QString& item, const QString& quantity = QStringLiteral("1"),
                    BookTicket ticket = BookTicket::Printed, std::optional<BookCovers> covers = {})
    {
        const BookAction action = book->take(kTable, line(item, quantity, 10.0), covers);
        // The ticket state is set after take, by the action's sequence number. Printed lines are
        // expected to be stored with yaz=1, and Waiting ones queued with yaz=0.
        book->set_ticket({action.seq}, ticket);
        return action;
    }

    // Each stored line as "item quantity sent-flag", with whether a queue row waits for it.
    QStringList stored()
    {
        QStringList lines;
        // The subquery counts Q_master_delete rows that share the line's sil value, so queued=1
        // marks a line still waiting in the queue. Rows sort by item name then QD_ID, which puts
        // Ayran before Köfte.
        for (const Row& row : o.rows(QStringLiteral("SELECT d.ReceteAdi, d.adet, d.yaz, (SELECT COUNT(*) FROM "
                                                    "Q_master_delete q WHERE q.sil = d.sil) AS queued "
                                                    "FROM Q_master_detay d ORDER BY d.ReceteAdi, d.QD_ID")))
            lines << QStringLiteral("%1 %2 yaz=%3 queued=%4")
                         .arg(row.text("ReceteAdi"), row.text("adet"), row.text("yaz"), row.text("queued"));
        return lines;
    }
    // The tests expect one Q_outage_actions row per action the server has taken in, whether
    // printed or refused.
    double applied() { return o.t.db.first("SELECT COUNT(*) AS n FROM Q_outage_actions").number("n"); }

    OrderTable o;
    std::unique_ptr<OrderBook> book;
};

} // namespace

TEST(BookReplay, WritesEachActionOnceAsSentWhereItsTicketPrintedAndQueuedWhereNot)
{
    BookTable b;
    b.take("Köfte", "2", BookTicket::Printed);
    b.take("Ayran", "1", BookTicket::Waiting);
    ASSERT_EQ(b.book->size(), 2);

    // Köfte 2 at 10 plus Ayran 1 at 10 gives the total of 30. The journal gets one row per action
    // stamped with the line's time, and the book ends empty.
    const ReplayReport report = replay_book(b.o.t, *b.book);
    EXPECT_EQ(report.written, 2);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    EXPECT_EQ(b.stored(), QStringList({"Ayran 1 yaz=0 queued=1", "Köfte 2 yaz=1 queued=0"}));
    EXPECT_EQ(b.o.table_row().money("total"), Money(30));
    const Rows journal = b.o.journal();
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0].text("ZAMAN"), "12:05:00");
    EXPECT_EQ(b.applied(), 2);
    EXPECT_EQ(b.book->size(), 0);

    // A second replay finds the book empty, writes nothing and leaves the two lines untouched.
    EXPECT_EQ(replay_book(b.o.t, *b.book).written, 0);
    EXPECT_EQ(b.stored().size(), 2);
}

TEST(BookReplay, AWriteWhoseCommitWasNotHeardIsNeverAppliedTwice)
{
    BookTable b;
    b.take("Köfte");
    b.take("Şiş");
    // The book as a terminal killed after the server's commit, before it forgot the
    // actions, finds it at its restart.
    const QString path = b.book->path();
    b.book.reset();
    // The copy is taken while the book still holds both actions, which is the state a terminal
    // killed between the commit and forgetting would find.
    ASSERT_TRUE(QFile::copy(path, path + ".killed"));
    b.open_book();
    ASSERT_EQ(replay_book(b.o.t, *b.book).written, 2);
    b.book.reset();
    ASSERT_TRUE(QFile::remove(path));
    // Putting the copy back restores two actions the server already has.
    ASSERT_TRUE(QFile::rename(path + ".killed", path));
    b.open_book();
    ASSERT_EQ(b.book->size(), 2);

    // Replay must report both as already applied and write neither, so the total stays 20 instead
    // of 40.
    const ReplayReport again = replay_book(b.o.t, *b.book);
    EXPECT_EQ(again.written, 0);
    EXPECT_EQ(again.already, 2);
    EXPECT_EQ(b.stored(), QStringList({"Köfte 1 yaz=1 queued=0", "Şiş 1 yaz=1 queued=0"}));
    EXPECT_EQ(b.o.table_row().money("total"), Money(20));
    EXPECT_EQ(b.book->size(), 0);
}

TEST(BookReplay, AnActionTheServerRefusesStaysInTheBookAndTheOthersAreWritten)
{
    for (int refused = 0; refused < 3; ++refused) {
        SCOPED_TRACE(refused);
        BookTable b;
        const QStringList items{"Köfte", "Şiş", "Ayran"};
        for (const QString& item : items)
            b.take(item);
        int writes = 0;
        // The post-increment compares the count before this insert. So refused=0 fails the Köfte
        // insert, 1 fails Şiş and 2 fails Ayran.
        b.o.t.db.set_statement_hook([&](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO Q_master_detay")) && writes++ == refused)
                throw Error(QStringLiteral("refused by the server"));
        });
        // The refused action's problem names its item and the action stays in the book, while the
        // other two are written and counted as applied.
        const ReplayReport report = replay_book(b.o.t, *b.book);
        EXPECT_EQ(report.written, 2);
        ASSERT_EQ(report.problems.size(), 1);
        EXPECT_TRUE(report.problems[0].contains(items[refused])) << report.problems[0].toStdString();
        EXPECT_EQ(b.stored().size(), 2);
        EXPECT_EQ(b.applied(), 2);
        const QList<BookAction> left = b.book->actions();
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left[0].line.item_name, items[refused]);

        // With the hook cleared, the leftover action is written on its own and the total reaches
        // 10 × 3 = 30.
        b.o.t.db.set_statement_hook({});
        EXPECT_EQ(replay_book(b.o.t, *b.book).written, 1);
        EXPECT_EQ(b.stored(),
                  QStringList({"Ayran 1 yaz=1 queued=0", "Köfte 1 yaz=1 queued=0", "Şiş 1 yaz=1 queued=0"}));
        EXPECT_EQ(b.o.table_row().money("total"), Money(30));
        EXPECT_EQ(b.book->size(), 0);
    }
}

TEST(BookReplay, ATableClosedMeanwhileIsOpenedAnewWithTheCoversTypedOffline)
{
    BookTable b;
    // An online line that the closing below removes, so it must not reappear after replay.
    ASSERT_TRUE(b.o.add("Köfte", "1"));
    b.take("Şiş", "1", BookTicket::Printed, BookCovers{3, Money(7.5)});
    b.take("Ayran");
    // The cash desk closes the table: its lines leave, its row is free again.
    b.o.tt.sql("DELETE FROM Q_master_detay");
    b.o.tt.sql("DELETE FROM Q_master_delete");
    b.o.tt.sql("UPDATE Q_master_table SET subtotal = 0, total = 0, kuv_tut = 0, pax = 0, waiter = ''");

    // Replay reopens the row with the first action's covers: pax 3, kuv_tut 7.5, total 10 + 10 +
    // 7.5 = 27.5, and the lines' waiter Ali.
    ASSERT_EQ(replay_book(b.o.t, *b.book).written, 2);
    EXPECT_EQ(b.stored(), QStringList({"Ayran 1 yaz=1 queued=0", "Şiş 1 yaz=1 queued=0"}));
    const Row table = b.o.table_row();
    EXPECT_EQ(table.number("pax"), 3);
    EXPECT_EQ(table.money("kuv_tut"), Money(7.5));
    EXPECT_EQ(table.money("total"), Money(27.5));
    EXPECT_EQ(table.text("waiter"), "Ali");
}

TEST(BookReplay, CoversTypedOfflineLeaveATableOpenedMeanwhileAsItIs)
{
    BookTable b;
    b.take("Şiş", "1", BookTicket::Printed, BookCovers{3, Money(7.5)});
    // The row is already open with its own covers, so the offline covers are dropped and only
    // Şiş's 10 is added: 12 + 10 = 22.
    b.o.tt.sql("UPDATE Q_master_table SET pax = 2, kuv_tut = 5, subtotal = 12, total = 12");
    ASSERT_EQ(replay_book(b.o.t, *b.book).written, 1);
    EXPECT_EQ(b.o.table_row().number("pax"), 2);
    EXPECT_EQ(b.o.table_row().money("total"), Money(22));
}

TEST(BookReplay, TwoStationsBooksOnOneTableGiveTheSameTableInEitherOrder)
{
    QList<QStringList> lines;
    QList<Money> totals;
    for (const bool first_station_first : {true, false}) {
        BookTable b;
        // A second book file on the same database acts as another station's book for the same
        // table.
        OrderBook other(b.o.tt.database.path(QStringLiteral("other.book")));
        b.take("Köfte", "2");
        b.take("Ayran", "1", BookTicket::Waiting);
        const BookAction theirs = other.take(kTable, line(QStringLiteral("Şiş"), QStringLiteral("3"), 10.0), {});
        other.set_ticket({theirs.seq}, BookTicket::Printed);
        // Either replay order must give the same lines and the same total, 20 + 10 + 30 = 60, with
        // three applied actions.
        if (first_station_first) {
            replay_book(b.o.t, *b.book);
            replay_book(b.o.t, other);
        } else {
            replay_book(b.o.t, other);
            replay_book(b.o.t, *b.book);
        }
        lines << b.stored();
        totals << b.o.table_row().money("total");
        EXPECT_EQ(b.applied(), 3);
    }
    EXPECT_EQ(lines[0], QStringList({"Ayran 1 yaz=0 queued=1", "Köfte 2 yaz=1 queued=0", "Şiş 3 yaz=1 queued=0"}));
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(totals[0], Money(60));
    EXPECT_EQ(totals[1], totals[0]);
}

TEST(BookReplay, AnItemGoneOrRunOutIsStoredWhereTheKitchenHasItAndRefusedWhereNot)
{
    struct Case {
        const char* what;
        const char* fixture; // what the cash desk did meanwhile
        BookTicket ticket;
        bool stored;
        const char* problem; // a part of the sentence the waiter is told
    };
    // The Printed and Printing cases expect Şiş stored as sent despite the change, and the Waiting
    // cases expect it refused. Every case reports exactly one problem naming Şiş.
    const Case cases[] = {
        {"deleted, printed", "DELETE FROM Q_ITEMS WHERE KODU = 'Şiş'", BookTicket::Printed, true,
         "mutfağa gittiği için"},
        {"deleted, not printed", "DELETE FROM Q_ITEMS WHERE KODU = 'Şiş'", BookTicket::Waiting, false, "yazılmadı"},
        {"run out, printed", "UPDATE Q_ITEMS SET bgnsat = 1 WHERE KODU = 'Şiş'", BookTicket::Printed, true,
         "mutfağa gittiği için"},
        {"run out, not printed", "UPDATE Q_ITEMS SET bgnsat = 1 WHERE KODU = 'Şiş'", BookTicket::Waiting, false,
         "yazılmadı"},
        {"printing when stopped", "SELECT 1", BookTicket::Printing, true, "mutfağa sorunuz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookTable b;
        // Şiş starts with bgnsat 5. Two fixtures set it to 1, two delete the item, and SELECT 1
        // changes nothing.
        b.o.tt.sql("UPDATE Q_ITEMS SET bgnsat = 5 WHERE KODU = 'Şiş'");
        LineDraft counted = line(QStringLiteral("Şiş"), QStringLiteral("2"), 10.0);
        counted.counted = true;
        const BookAction action = b.book->take(kTable, counted, {});
        b.book->set_ticket({action.seq}, c.ticket);
        b.take("Ayran");
        b.o.tt.sql(c.fixture);

        const ReplayReport report = replay_book(b.o.t, *b.book);
        // Where it is stored the kitchen has it: stored as sent, never queued again.
        EXPECT_EQ(b.stored().filter("Şiş"), c.stored ? QStringList{"Şiş 2 yaz=1 queued=0"} : QStringList{});
        EXPECT_EQ(b.stored().filter("Ayran").size(), 1);
        ASSERT_EQ(report.problems.size(), 1);
        EXPECT_TRUE(report.problems[0].contains("Şiş") && report.problems[0].contains(c.problem))
            << report.problems[0].toStdString();
        // Unlike a server refusal, an item refused here still leaves the book and counts as
        // applied, so no later replay picks it up.
        EXPECT_EQ(b.book->size(), 0);
        EXPECT_EQ(b.applied(), 2);
    }
}
