// The kitchen send against another terminal that adds to the same table meanwhile.
#include "kitchen/kitchen_send.h"
#include "kitchen_fixture.h"
#include "orders/order_entry.h"

#include <QDeadlineTimer>
#include <atomic>
#include <thread>

using namespace quil;
using namespace quil::test;

namespace {

class KitchenSendRace : public KitchenFixture {};

} // namespace

// A line ordered on another terminal while the ticket prints is not on that ticket:
// it stays queued for the next send, and the rows that were printed leave the queue.
TEST_F(KitchenSendRace, LineAddedWhileTheTicketPrintsStaysQueued)
{
    add({.name = "Corba"});
    bool rows_read = false;
    bool added = false;
    // The other terminal adds once the send has read the queue and let the table go,
    // before the send takes the table again to delete the rows it printed.
    db().set_statement_hook([&](const QString& sql) {
        if (sql.startsWith("SELECT d.QT_ID, d.ReceteAdi"))
            rows_read = true;
        const bool takes_table = sql.startsWith("BEGIN") || sql.startsWith("SELECT * FROM Q_master_table");
        if (added || !rows_read || !takes_table)
            return;
        added = true;
        auto other = tt.database.connect();
        other->exec("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, ozellik, adet, category, department, "
                    "gndr, iade, sil, articel_id) VALUES ('Salon', '7', 'Pilav', '', 1, 'Yiyecek', 'Mutfak', "
                    "'gonder', 0, 999, 1)");
    });

    ASSERT_TRUE(t().handle([&] { btnGonderClick(t()); }));
    db().set_statement_hook({});

    ASSERT_TRUE(added);
    EXPECT_EQ(queued_names(), QStringList{"Pilav"});
    EXPECT_TRUE(printed("mutfak").contains("Corba"));
    EXPECT_FALSE(printed("mutfak").contains("Pilav"));
}

// The send marks the table's lines sent and reads its queue under the table's lock:
// a line another terminal adds in between waits for the send, and then stays queued
// and unsent, instead of reaching the ticket while its order line stays unmarked.
// "In between" is made at the server, where it happens whether the send's statements
// travel one by one or together: a third session holds the sent line's row, so the
// send waits at its mark with the table locked while the other terminal adds.
TEST_F(KitchenSendRace, LineAddedWhileTheSendMarksTheLinesWaitsForTheSend)
{
    if (db().backend() != Backend::Postgres)
        GTEST_SKIP() << "every writer of the embedded file waits for the whole file";
    tt.sql(
        "INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT, articel_id) VALUES ('Salon', 'Yemek', 'Mutfak', 1)");
    tt.sql("INSERT INTO Q_Grups (GRUP, CATEGORY, fatura) VALUES ('Yemek', 'Yiyecek', 'A')");
    tt.sql("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, MALIYET, SIRA, URUN, secenek, bgnsat, fixmenu) "
           "VALUES ('P1', 'Pilav', 'Yemek', 10, 0, 1, 1, 0, 0, 0)");
    add({.name = "Corba"});
    // Until the session waits for a lock, or `done`; on the watcher's own connection.
    const auto waits_for_lock = [&](Database& watcher, qint64 session, const std::atomic<bool>& done) {
        const Database::BackendSpecific catalogue(watcher);
        for (const QDeadlineTimer deadline(20000); !done && !deadline.hasExpired();) {
            if (session != 0 && watcher.first("SELECT COUNT(*) AS n FROM pg_stat_activity "
                                              "WHERE pid = ? AND wait_event_type = 'Lock'",
                                              {session})
                                        .number("n") > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };

    std::atomic<bool> held = false;
    std::atomic<bool> release = false;
    std::thread holder([&] {
        auto connection = tt.database.connect();
        const Database::BackendSpecific locking(*connection);
        connection->transaction([&] {
            connection->first("SELECT QD_ID FROM Q_master_detay WHERE ReceteAdi = 'Corba' FOR UPDATE");
            held = true;
            for (const QDeadlineTimer deadline(30000); !release && !deadline.hasExpired();)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    });
    for (const QDeadlineTimer deadline(20000); !held && !deadline.hasExpired();)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!held) {
        release = true;
        holder.join();
        FAIL() << "the third session did not take the line's row";
    }

    const qint64 send_session = TestDatabase::server_session(db());
    std::atomic<bool> sent = false;
    std::atomic<qint64> other_session = 0;
    std::atomic<bool> added = false;
    std::atomic<bool> add_waited = false;
    std::thread other([&] {
        // The send holds the table and waits at its mark: another terminal adds.
        auto watcher = tt.database.connect();
        if (!waits_for_lock(*watcher, send_session, sent)) {
            release = true;
            return;
        }
        std::thread adding([&] {
            auto connection = tt.database.connect();
            other_session = TestDatabase::server_session(*connection);
            ScriptedUi ui;
            Terminal terminal(*connection, tt.t().station, tt.t().settings, tt.clock, ui,
                              ErrorLog(tt.database.path("other.error.log"), tt.clock));
            terminal.selection.hall = "Salon";
            terminal.selection.table = "7";
            terminal.prompt_user = {"Veli", "3333"};
            terminal.order_waiter = "Veli";
            OrderEntry entry(terminal);
            entry.kitchen_send = [](Terminal&) {};
            entry.show();
            entry.select_group(0);
            entry.select_item(0);
            added = terminal.handle([&] { entry.add(); });
        });
        for (const QDeadlineTimer deadline(20000); other_session == 0 && !deadline.hasExpired();)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        add_waited = waits_for_lock(*watcher, other_session, added);
        release = true;
        adding.join();
    });

    // A queue read that comes after an add began waits until the add is done or
    // waits for the table: a send that read its queue after letting the table go
    // would find the added line.
    auto watcher = tt.database.connect();
    db().set_statement_hook([&](const QString& sql) {
        if (sql.startsWith("SELECT d.QT_ID, d.ReceteAdi") && other_session != 0)
            waits_for_lock(*watcher, other_session, added);
    });
    const bool done = t().handle([&] { btnGonderClick(t()); });
    db().set_statement_hook({});
    sent = true;
    other.join();
    holder.join();
    ASSERT_TRUE(done);

    EXPECT_TRUE(add_waited);
    ASSERT_TRUE(added);
    EXPECT_EQ(queued_names(), QStringList{"Pilav"});
    EXPECT_EQ(db().first("SELECT yaz FROM Q_master_detay WHERE ReceteAdi = 'Pilav'").text("yaz"), "0");
    EXPECT_TRUE(printed("mutfak").contains("Corba"));
    EXPECT_FALSE(printed("mutfak").contains("Pilav"));
}
