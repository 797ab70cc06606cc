/*
 * Takes orders on table 5 while the server is out of reach, and checks what prints and what the
 * server receives once it answers again. OfflineTable builds an OrderTable whose terminal has
 * outage orders enabled, a book file, two file printers for kitchen and bar, and the real kitchen
 * send. server_stops and server_returns turn on and off a statement hook that throws
 * ConnectionLost, and each change is confirmed by a touch through handle. The tests compare
 * printed bytes against an online run, along with the book's size, the queue list, refused actions
 * and their message, and the lines and totals written on return.
 */
#include "core/error.h"
#include "kitchen/kitchen_send.h"
#include "order_table.h"
#include "orders/outage_orders.h"
#include "printed_bytes.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "terminal/order_book.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;
using quil::test::file_bytes;
using quil::test::MenuItem;
using quil::test::OrderTable;

namespace {

// Order entry on table 5 of a terminal that takes orders into its book while the
// server is out of reach; the kitchen (Izgara) and the bar (İçecek) print to files.
// The printers' files, apart from the database's folder.
struct Printers {
    // The printers' output files live in a temporary folder that is removed together with the
    // fixture.
    QTemporaryDir folder;
    Settings settings() const
    {
        Settings s;
        s.outage_orders = true;
        for (const char* name : {"mutfak", "bar"})
            s.printer_aliases.insert(QString::fromLatin1(name).toUpper(), "file:" + path(QString::fromLatin1(name)));
        return s;
    }
    QString path(const QString& name) const { return folder.filePath(name + ".prn"); }
};

struct OfflineTable {
    // printers is declared before o, so it is built first and its settings are ready when o is
    // constructed.
    OfflineTable() : o(quil::test::TestTerminal::default_station(), printers.settings())
    {
        o.item({.name = "Köfte", .price = 12.5});
        o.item({.name = "Ayran", .price = 4.0, .group = "İçecek"});
        o.tt.sql("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES ('Salon', 'MUTFAK', ?)",
                 {QStringLiteral("MUTFAK")});
        o.tt.sql("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES ('Salon', 'BAR', ?)",
                 {QStringLiteral("BAR")});
        o.tt.sql("INSERT INTO Q_Userkontrol (username, pwd, bolum) VALUES ('Ali', '1111', 'Garson')");
        // An empty message means outage orders were enabled on this book file.
        EXPECT_EQ(enable_outage_orders(o.t, o.tt.database.path("orders.book")), QString());
        o.t.try_again_ms = 0; // every touch asks whether the server answers again
        // The real kitchen send prints to the files, so the printed bytes can be compared between
        // runs.
        o.entry.kitchen_send = send_to_kitchen;
    }
    QString printer(const QString& name) const { return printers.path(name); }

    // The server stops answering: a touch finds it out of reach, and every statement
    // fails until it is back.
    void server_stops()
    {
        o.t.db.set_statement_hook([](const QString&) { throw ConnectionLost(QStringLiteral("the server is gone")); });
        // Every statement now throws, and this silent touch is what puts the terminal offline.
        o.t.handle([&] { o.t.db.first("SELECT 1 AS n"); }, OutageNotice::Silent);
        ASSERT_TRUE(o.t.offline());
    }
    // The server answers again, found by the next touch.
    void server_returns()
    {
        o.t.db.set_statement_hook({});
        // The empty handler succeeds once the hook is gone, and the tests expect the book to have
        // been replayed by then.
        ASSERT_TRUE(o.t.handle([] {}, OutageNotice::Silent));
        ASSERT_FALSE(o.t.offline());
    }
    bool touch(const std::function<void()>& handler) { return o.t.handle(handler); }
    QStringList stored()
    {
        QStringList lines;
        for (const Row& row : o.lines())
            lines << QStringLiteral("%1 %2 yaz=%3").arg(row.text("ReceteAdi"), row.text("adet"), row.text("yaz"));
        return lines;
    }

    Printers printers;
    OrderTable o;
};

} // namespace

TEST(OfflineOrders, SendPrintsTheTicketsTheOnlineSendPrintsAndTheServerGetsTheLinesOnceAsSent)
{
    // The online run produces the reference bytes that the offline send must reproduce exactly.
    OfflineTable online;
    ASSERT_TRUE(online.o.add("Köfte", "2"));
    online.o.select("Ayran", "İçecek");
    online.o.type("1");
    ASSERT_TRUE(online.o.entry.add());
    online.o.entry.send();
    const QByteArray kitchen = file_bytes(online.printer("mutfak"));
    const QByteArray bar = file_bytes(online.printer("bar"));
    ASSERT_FALSE(kitchen.isEmpty());
    ASSERT_FALSE(bar.isEmpty());

    OfflineTable offline;
    offline.server_stops();
    offline.o.entry.show();
    ASSERT_TRUE(offline.touch([&] {
        ASSERT_TRUE(offline.o.add("Köfte", "2"));
        offline.o.select("Ayran", "İçecek");
        offline.o.type("1");
        ASSERT_TRUE(offline.o.entry.add());
    }));
    // Both adds went into the book, and the queue lists the newest line, Ayran, first.
    EXPECT_EQ(offline.o.t.book->size(), 2);
    ASSERT_EQ(offline.o.entry.queue().size(), 2);
    EXPECT_EQ(offline.o.entry.queue()[0].text("ReceteAdi"), "Ayran");
    EXPECT_TRUE(offline.o.ui.notices.sentences().contains("2 sipariş bu terminalde bekliyor."));
    ASSERT_TRUE(offline.touch([&] { offline.o.entry.send(); }));
    EXPECT_EQ(file_bytes(offline.printer("mutfak")), kitchen);
    EXPECT_EQ(file_bytes(offline.printer("bar")), bar);

    offline.server_returns();
    EXPECT_EQ(offline.o.t.book->size(), 0);
    // After return, both lines are sent and nothing is queued. The total is 2 × 12.5 + 4 = 29,
    // with two applied actions.
    EXPECT_EQ(offline.stored(), QStringList({"Köfte 2 yaz=1", "Ayran 1 yaz=1"}));
    EXPECT_TRUE(offline.o.queue().isEmpty()) << "printed during the outage: never queued again";
    EXPECT_EQ(offline.o.table_row().money("total"), Money(29));
    EXPECT_EQ(offline.o.t.db.first("SELECT COUNT(*) AS n FROM Q_outage_actions").number("n"), 2);
    EXPECT_FALSE(offline.o.ui.notices.sentences().join(' ').contains("bekliyor"));
    // Nothing prints again once the server has the lines.
    offline.o.entry.show();
    offline.o.entry.send();
    EXPECT_EQ(file_bytes(offline.printer("mutfak")), kitchen);
}

TEST(OfflineOrders, ALineTakenBackBeforeItPrintedNeverReachesTheKitchenOrTheServer)
{
    OfflineTable b;
    b.server_stops();
    b.o.entry.show();
    ASSERT_TRUE(b.touch([&] {
        b.o.add("Köfte", "1");
        b.o.select("Ayran", "İçecek");
        b.o.type("3");
        b.o.entry.add();
        b.o.entry.correct(0); // the newest: the Ayran
    }));
    ASSERT_EQ(b.o.entry.queue().size(), 1);
    EXPECT_EQ(b.o.entry.queue()[0].text("ReceteAdi"), "Köfte");
    ASSERT_TRUE(b.touch([&] { b.o.entry.send(); }));
    // The removed Ayran never prints at the bar, and only Köfte reaches the server.
    EXPECT_TRUE(file_bytes(b.printer("bar")).isEmpty());
    EXPECT_FALSE(file_bytes(b.printer("mutfak")).isEmpty());
    b.server_returns();
    EXPECT_EQ(b.stored(), QStringList({"Köfte 1 yaz=1"}));
}

TEST(OfflineOrders, OrderEntryListsTheLinesTakenHereMarkedAboveTheLinesAsLastReadAndTakesBackOnlyUnprintedOnes)
{
    OfflineTable b;
    ASSERT_TRUE(b.o.add("Köfte", "1"));
    b.o.entry.send();
    b.o.entry.close();
    b.server_stops();
    b.o.entry.show();
    ASSERT_TRUE(b.touch([&] {
        b.o.select("Ayran", "İçecek");
        b.o.type("2");
        b.o.entry.add();
        b.o.entry.send();
        b.o.add("Köfte", "3");
    }));
    const auto listed = [&] {
        QStringList lines;
        for (int i = 0; i < b.o.entry.queue().size(); ++i)
            lines << QStringLiteral("%1 %2%3").arg(b.o.entry.queue()[i].text("ReceteAdi"),
                                                   b.o.entry.queue()[i].text("adet"),
                                                   b.o.entry.taken_offline(i) ? " (here)" : "");
        return lines;
    };
    // Lines taken offline are listed newest first, above the line read before the outage.
    EXPECT_EQ(listed(), QStringList({"Köfte 3 (here)", "Ayran 2 (here)", "Köfte 1"}));

    b.o.ui.messages.clear();
    // Index 2 was stored before the outage and index 1 has already printed, so both are refused.
    // The second message is the out-of-reach text.
    EXPECT_FALSE(b.touch([&] { b.o.entry.correct(2); })) << "stored before the outage";
    EXPECT_FALSE(b.touch([&] { b.o.entry.correct(1); })) << "already printed in the kitchen";
    ASSERT_EQ(b.o.ui.messages.size(), 2);
    EXPECT_EQ(b.o.ui.messages[1].text, kServerOutOfReachText);
    EXPECT_EQ(b.o.t.book->size(), 2);
    // Only the unprinted Köfte 3 taken here can be taken back.
    ASSERT_TRUE(b.touch([&] { b.o.entry.correct(0); }));
    EXPECT_EQ(listed(), QStringList({"Ayran 2 (here)", "Köfte 1"}));

    b.server_returns();
    EXPECT_EQ(b.stored(), QStringList({"Köfte 1 yaz=1", "Ayran 2 yaz=1"}));
}

TEST(OfflineOrders, WhatNeedsTheServerIsRefusedWithTheOutOfReachMessageAndLinesNotPrintedStayQueued)
{
    OfflineTable b;
    b.server_stops();
    b.o.entry.show();
    ASSERT_TRUE(b.touch([&] { ASSERT_TRUE(b.o.add("Köfte", "1")); }));
    b.o.ui.messages.clear();
    b.o.select("Köfte");
    // Reserving and keeping need the server, so both touches fail with the out-of-reach message
    // and the book keeps its one action.
    EXPECT_FALSE(b.touch([&] { b.o.entry.reserve(); }));
    EXPECT_FALSE(b.touch([&] { b.o.entry.keep(); }));
    ASSERT_EQ(b.o.ui.messages.size(), 2);
    EXPECT_EQ(b.o.ui.messages[0].text, kServerOutOfReachText);
    EXPECT_EQ(b.o.ui.messages[1].text, kServerOutOfReachText);
    EXPECT_EQ(b.o.t.book->size(), 1);

    // Not sent during the outage: written as queued, for the next send.
    b.server_returns();
    EXPECT_EQ(b.stored(), QStringList({"Köfte 1 yaz=0"}));
    ASSERT_EQ(b.o.queue().size(), 1);
    EXPECT_TRUE(file_bytes(b.printer("mutfak")).isEmpty());
}

TEST(OfflineOrders, AFreeTableOpensFromTheGridAsLastReadWithItsCoversGoingWithItsFirstLine)
{
    OfflineTable b;
    // kuverfiyat 2.5 prices each cover, as kuv_tut 7.5 for 3 covers confirms below.
    b.o.tt.sql("UPDATE Q_Admin SET kuversor = 1, kuverfiyat = 2.5");
    b.o.t.selection.table.clear();
    rebuild_grid(b.o.t);
    b.o.t.menu = {};
    // A new book file, so only the actions of this test are in it.
    b.o.t.start_outage_orders(std::make_unique<OrderBook>(b.o.tt.database.path("other.book")));
    b.server_stops();
    int column = -1;
    // Finds the grid column whose cell in row 0 shows table 5.
    for (int c = 0; c < b.o.t.grid.columns; ++c)
        if (cell_table_number(b.o.t.grid, c, 0).trimmed() == "5")
            column = c;
    ASSERT_GE(column, 0);
    // Answers the covers prompt with 3. The order-entry screen callback then adds Köfte 1 and
    // Köfte 2.
    b.o.ui.prompt_answers = {QStringLiteral("3")};
    b.o.ui.on_screen[Screen::ekle_frm] = [&] {
        b.o.entry.show();
        b.o.add("Köfte", "1");
        b.o.add("Köfte", "2");
    };
    ASSERT_TRUE(b.touch([&] { gridClickCell(b.o.t, column, 0); }));
    ASSERT_EQ(b.o.t.book->size(), 2);
    const QList<BookAction> actions = b.o.t.book->actions();
    // Only the first action carries the covers.
    ASSERT_TRUE(actions[0].covers.has_value());
    EXPECT_EQ(actions[0].covers->count, 3);
    EXPECT_FALSE(actions[1].covers.has_value());

    b.server_returns();
    const Row table = b.o.table_row();
    EXPECT_EQ(table.number("pax"), 3);
    EXPECT_EQ(table.money("kuv_tut"), Money(7.5));
    // As a send leaves them: the lines' total, and the amount due with the covers.
    EXPECT_EQ(table.money("total"), Money(12.5 * 3));
    EXPECT_EQ(table.money("subtotal"), Money(12.5 * 3 + 7.5));
}

// The server goes at the worst moment of an online send: the ticket printed, the
// deletion of its queue rows unheard. They leave the queue when it answers again.
TEST(OfflineOrders, ATicketPrintedWhileItsDeletionWentUnheardIsNotPrintedAgain)
{
    OfflineTable b;
    ASSERT_TRUE(b.o.add("Köfte", "2"));
    // Only the deletion of the sent line's queue rows fails, and it fails after its ticket has
    // printed.
    b.o.t.db.set_statement_hook([](const QString& sql) {
        if (sql.startsWith(QLatin1String("DELETE FROM Q_master_delete WHERE QT_ID")))
            throw ConnectionLost(QStringLiteral("the server is gone"));
    });
    EXPECT_FALSE(b.touch([&] { b.o.entry.send(); }));
    const QByteArray printed = file_bytes(b.printer("mutfak"));
    ASSERT_FALSE(printed.isEmpty());
    ASSERT_TRUE(b.o.t.offline());

    b.server_returns();
    // On return the queue rows are gone, so a new send leaves the kitchen file exactly as it was.
    EXPECT_TRUE(b.o.queue().isEmpty());
    ASSERT_TRUE(b.touch([&] {
        b.o.entry.show();
        b.o.entry.send();
    }));
    EXPECT_EQ(file_bytes(b.printer("mutfak")), printed);
}
