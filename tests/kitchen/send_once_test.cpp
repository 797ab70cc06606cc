// Two terminals sending the same table at the same moment while the printers are slow.
#include "kitchen/course_firing.h"
#include "kitchen/kitchen_send.h"
#include "kitchen_fixture.h"
#include "store/print_lock.h"

#include <QDeadlineTimer>
#include <QHash>
#include <atomic>
#include <chrono>
#include <latch>
#include <optional>
#include <thread>

using namespace quil;
using namespace quil::test;

namespace {

// Food items get the food-category ticket printed first (FOOD).
class KitchenSendOnce : public KitchenFixture {
protected:
    KitchenSendOnce() : KitchenFixture(QStringLiteral("FOOD")) { route("Izgara", "IZGARA"); }

    // Every terminal has printer files of its own, and the returns a department of
    // their own: a file printer keeps only its last ticket, so the paper of each
    // round is collected before the next one.
    QString paper_of(int terminal, const QString& printer) const
    {
        return printers.filePath(QString("%1-%2.prn").arg(printer).arg(terminal));
    }

    // Both terminals start together at a barrier and run `send` on table 7; a
    // printer takes `slow` to print a ticket (the time between the read of the queue
    // and the deletion of what was printed). Returns what reached the paper, all
    // printers and both terminals together.
    QByteArray race(const std::function<void(Terminal&)>& send, std::chrono::milliseconds slow)
    {
        std::latch start(2);
        QByteArray paper[2];
        const auto station = [&](int index) {
            auto connection = tt.database.connect();
            ScriptedUi ui;
            Settings settings = tt.t().settings;
            for (const char* name : {"MUTFAK", "BAR", "IZGARA", "FOOD"})
                settings.printer_aliases.insert(name, "file:" + paper_of(index, name));
            Terminal terminal(*connection, tt.t().station, settings, tt.clock, ui,
                              ErrorLog(tt.database.path(QString("station%1.error.log").arg(index)), tt.clock));
            connection->set_statement_hook([&](const QString& sql) {
                if (sql.startsWith("DELETE FROM Q_master_delete") || sql.startsWith("DELETE FROM Q_Mars"))
                    std::this_thread::sleep_for(slow);
            });
            terminal.selection.hall = "Salon";
            terminal.selection.table = "7";
            load_table_row(terminal);
            start.arrive_and_wait();
            EXPECT_TRUE(terminal.handle([&] { send(terminal); }));
            for (const char* name : {"MUTFAK", "BAR", "IZGARA", "FOOD"}) {
                paper[index] += file_bytes(paper_of(index, name));
                QFile::remove(paper_of(index, name));
            }
        };
        std::thread first(station, 0);
        std::thread second(station, 1);
        first.join();
        second.join();
        return paper[0] + paper[1];
    }
};

} // namespace

// Whatever the timing, every queued line reaches the paper exactly once: the new
// items on their kitchen ticket (and the food ones on the food ticket too), the
// returns on their return ticket; a department whose printer fails keeps its rows.
TEST_F(KitchenSendOnce, EveryQueuedLinePrintsOnceWhenTwoTerminalsSendTogether)
{
    struct Case {
        const char* path;
        std::function<void(Terminal&)> send;
        bool bar_printer_works;
    };
    const Case cases[] = {
        {"main screen", btnGonderClick, true},
        {"order entry", send_to_kitchen, true},
        {"bar printer missing", send_to_kitchen, false},
    };
    constexpr int kRounds = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        tt.sql("DELETE FROM Q_Admin_Details WHERE DEPARTMENT = 'Bar'");
        route("Bar", c.bar_printer_works ? "BAR" : "YOK");
        tt.sql("DELETE FROM Q_master_delete");
        for (int round = 0; round < kRounds; ++round) {
            const QString n = QString::number(round);
            add({.name = "Corba" + n, .category = "Yiyecek"});
            add({.name = "Pilav" + n, .group_order = 2, .category = "Yiyecek"});
            add({.name = "Kola" + n, .department = "Bar"});
            // A failed kitchen ticket stops the return tickets of its send (the
            // pending output error): returns only where every printer works.
            if (c.bar_printer_works)
                add({.name = "Iade" + n, .department = "Izgara", .iade = 1});
            const QByteArray paper = race(c.send, std::chrono::milliseconds(round % 2 == 0 ? 40 : 0));
            // The food items are on the food ticket and on the kitchen ticket.
            for (const QString& food : {"Corba" + n, "Pilav" + n})
                EXPECT_EQ(paper.count(food.toLatin1()), 2) << food.toStdString() << " round " << round;
            EXPECT_EQ(paper.count(("Iade" + n).toLatin1()), c.bar_printer_works ? 1 : 0) << "round " << round;
            EXPECT_EQ(paper.count(("Kola" + n).toLatin1()), c.bar_printer_works ? 1 : 0) << "round " << round;
        }
        QStringList left;
        if (!c.bar_printer_works)
            for (int round = 0; round < kRounds; ++round)
                left << "Kola" + QString::number(round);
        EXPECT_EQ(queued_names(), left);
    }
}

// Both terminals fire the course they listed, the same one: one ticket.
TEST_F(KitchenSendOnce, ACourseFiredOnTwoTerminalsAtOncePrintsOnce)
{
    tt.sql("INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT) VALUES ('Salon', 'Izgara', 'Izgara')");
    for (int round = 0; round < 6; ++round) {
        const QString name = "Kofte" + QString::number(round);
        tt.sql("INSERT INTO Q_ITEMS (KODU, ADI, GRUP) VALUES (?, ?, 'Izgara')", {QString::number(round), name});
        tt.sql("INSERT INTO Q_Mars (hall_name, masa, MADI, adet) VALUES ('Salon', '7', ?, 1)", {name});
        const QByteArray paper = race(
            [](Terminal& t) {
                CourseFiring course;
                course.load(t);
                course.fire(t);
            },
            std::chrono::milliseconds(round % 2 == 0 ? 40 : 0));
        EXPECT_EQ(paper.count(name.toLatin1()), 1) << "round " << round;
        EXPECT_TRUE(db().select("SELECT * FROM Q_Mars").isEmpty());
    }
}

// A send that finds the table printing on another terminal waits with its screen
// painting and showing that it prints, then prints what the other left.
TEST_F(KitchenSendOnce, ASendWaitingForAnotherTerminalsPrintKeepsPainting)
{
    add({.name = "Corba", .category = "Yiyecek"});
    struct WaitingUi : ScriptedUi {
        std::atomic<int> waits{0};
        std::atomic<int> printing{0};
        void keep_painting() override { ++waits; }
        void set_printing(bool on) override { printing += on ? 1 : -1; }
    } ui;
    auto other = tt.database.connect();
    std::optional<PrintLock> printing_elsewhere(std::in_place, *other, "Salon", "7");
    std::thread send([&] { // a connection belongs to the thread that opened it
        auto connection = tt.database.connect();
        Terminal terminal(*connection, tt.t().station, tt.t().settings, tt.clock, ui,
                          ErrorLog(tt.database.path("waiting.error.log"), tt.clock));
        terminal.selection.hall = "Salon";
        terminal.selection.table = "7";
        load_table_row(terminal);
        EXPECT_TRUE(terminal.handle([&] { send_to_kitchen(terminal); }));
    });
    const QDeadlineTimer limit(std::chrono::seconds(tt.t().db.query_timeout_seconds()));
    while (ui.waits == 0 && !limit.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(ui.waits, 0) << "the screen froze while the send waited";
    EXPECT_EQ(ui.printing, 1) << "the screen shows that it prints";
    printing_elsewhere.reset();
    send.join();

    EXPECT_EQ(ui.printing, 0);
    EXPECT_TRUE(file_bytes(printers.filePath("mutfak.prn")).contains("Corba"));
    EXPECT_TRUE(queued_names().isEmpty());
}
