#include "core/error.h"
#include "store/writer_queue.h"
#include "test_terminal.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quil;
using namespace std::chrono_literals;
using quil::test::TestDatabase;

namespace {

struct Waited {
    WriterQueue::Entry entry;
    qint64 ms;
};

// Enters `queue` on a thread of its own, as another terminal's connection does.
std::future<Waited> enter_elsewhere(WriterQueue& queue, std::chrono::milliseconds limit)
{
    return std::async(std::launch::async, [&queue, limit] {
        QElapsedTimer clock;
        clock.start();
        const WriterQueue::Entry entry = queue.enter(limit);
        const Waited waited{entry, clock.elapsed()};
        queue.leave();
        return waited;
    });
}

} // namespace

// The next writer comes to the head as soon as the holder leaves, not at a later
// try; one kept waiting past its limit is told so; a second connection of the
// thread at the head is told at once instead of waiting for itself.
TEST(WriterQueue, WritersComeToTheHeadInTurn)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("shop.db");
    WriterQueue holder(file), next(file), same_thread(file);
    ASSERT_EQ(holder.enter(1s), WriterQueue::Entry::Head);

    EXPECT_EQ(same_thread.enter(1s), WriterQueue::Entry::AlreadyAtHead);
    const Waited late = enter_elsewhere(next, 200ms).get();
    EXPECT_EQ(late.entry, WriterQueue::Entry::TimedOut);
    EXPECT_GE(late.ms, 190);
    EXPECT_LT(late.ms, 1500);

    std::future<Waited> waiting = enter_elsewhere(next, 10s);
    std::this_thread::sleep_for(300ms);
    holder.leave();
    const Waited turn = waiting.get();
    EXPECT_EQ(turn.entry, WriterQueue::Entry::Head);
    EXPECT_GE(turn.ms, 250);
    EXPECT_LT(turn.ms, 2000);
}

// A terminal that dies at the head (power cut, crash) hands the head on.
TEST(WriterQueue, AWriterThatDiesAtTheHeadHandsItOn)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("shop.db");
    WriterQueue queue(file);
    ASSERT_EQ(queue.enter(1s), WriterQueue::Entry::Head); // opens the queue's file
    queue.leave();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's copy of the queue shares its file; it enters and dies there.
        _exit(queue.enter(1s) == WriterQueue::Entry::Head ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(queue.enter(5s), WriterQueue::Entry::Head);
    EXPECT_LT(clock.elapsed(), 1000);
    queue.leave();
}

// Through the database: a failed transaction leaves the head, so the next writer
// does not wait; a writer kept from the file for the whole time limit gets the
// time limit's message once, not after waiting twice.
TEST(WriterQueue, TransactionsOfTheEmbeddedFileQueueAndLeave)
{
    TestDatabase t;
    if (t.parameters().backend != Backend::Sqlite)
        GTEST_SKIP() << "the queue is the embedded file's";
    ConnectionParameters quick = t.parameters();
    quick.query_timeout_seconds = 1;
    auto first = t.connect(quick);
    auto second = t.connect(quick);

    EXPECT_THROW(first->transaction([&] {
        first->exec("INSERT INTO Q_bugs (sebep) VALUES ('undone')");
        throw Error("the waiter pressed cancel");
    }),
                 Error);
    QElapsedTimer clock;
    clock.start();
    EXPECT_NO_THROW(second->transaction([&] { second->exec("INSERT INTO Q_bugs (sebep) VALUES ('next')"); }));
    EXPECT_LT(clock.elapsed(), 500);

    std::promise<void> holding;
    std::thread holder([&] {
        auto slow = t.connect(quick); // a connection lives on its thread
        slow->transaction([&] {
            slow->exec("INSERT INTO Q_bugs (sebep) VALUES ('slow')");
            holding.set_value();
            std::this_thread::sleep_for(2500ms);
        });
    });
    holding.get_future().wait();
    clock.restart();
    try {
        second->transaction([&] { second->exec("INSERT INTO Q_bugs (sebep) VALUES ('late')"); });
        ADD_FAILURE() << "the transaction did not wait";
    } catch (const NoAnswer& e) {
        EXPECT_TRUE(e.message().contains("within 1 s")) << e.what();
    }
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 1800);
    holder.join();

    EXPECT_EQ(t.db().first("SELECT COUNT(*) AS n FROM Q_bugs WHERE sebep IN ('next', 'slow')").number("n"), 2);
    EXPECT_EQ(t.db().first("SELECT COUNT(*) AS n FROM Q_bugs WHERE sebep IN ('undone', 'late')").number("n"), 0);
}
