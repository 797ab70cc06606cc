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
    auto watcher = tt.database.connect();
    std::atomic<qint64> other_session = 0;
    std::atomic<bool> added = false;
    std::thread other;
    db().set_statement_hook([&](const QString& sql) {
        if (other.joinable() || !db().in_transaction() || !sql.startsWith("SELECT d.QT_ID, d.ReceteAdi"))
            return;
        // Between the "sent" mark and the queue read, another terminal adds to the table.
        other = std::thread([&] {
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
        // Until the add waits for a lock, or is done.
        const Database::BackendSpecific catalogue(*watcher);
        for (const QDeadlineTimer deadline(20000); !added && !deadline.hasExpired();) {
            if (other_session != 0 && watcher->first("SELECT COUNT(*) AS n FROM pg_stat_activity "
                                                     "WHERE pid = ? AND wait_event_type = 'Lock'",
                                                     {qint64(other_session)})
                                              .number("n") > 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    ASSERT_TRUE(t().handle([&] { btnGonderClick(t()); }));
    db().set_statement_hook({});
    ASSERT_TRUE(other.joinable());
    other.join();

    ASSERT_TRUE(added);
    EXPECT_EQ(queued_names(), QStringList{"Pilav"});
    EXPECT_EQ(db().first("SELECT yaz FROM Q_master_detay WHERE ReceteAdi = 'Pilav'").text("yaz"), "0");
    EXPECT_TRUE(printed("mutfak").contains("Corba"));
    EXPECT_FALSE(printed("mutfak").contains("Pilav"));
}
