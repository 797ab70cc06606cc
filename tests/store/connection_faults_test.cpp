#include "core/error.h"
#include "stopped_process.h"
#include "test_terminal.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace quil;
using quil::test::TestDatabase;

namespace {

int count_rows(Database& db, const QString& table)
{
    return int(db.first(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).number("n"));
}

// Breaks the connection of `db` just before its statement number `at` (counted
// from the hook's setting) runs.
void break_before_statement(TestDatabase& t, Database& db, int at)
{
    const qint64 session = TestDatabase::server_session(db);
    auto seen = std::make_shared<int>(0);
    db.set_statement_hook([&t, &db, session, seen, at](const QString&) {
        if (++*seen == at)
            t.break_connection(db, session);
    });
}

} // namespace

// A connection that breaks between two statements of a transaction leaves nothing
// of it stored, whether the statement that finds it broken writes or reads (a read
// after a write never runs again on a new connection: the transaction's later
// writes would commit there on their own); the next transaction runs on a new
// connection.
TEST(ConnectionFaults, BrokenBetweenTwoStatementsStoresNothingAndTheNextWorks)
{
    struct Case {
        const char* broken_before;
        QString second; // the statement after the first insert
    };
    const Case cases[] = {{"a write", "INSERT INTO Q_bugs (sebep) VALUES ('second')"},
                          {"a read", "SELECT COUNT(*) AS n FROM Q_bugs"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken_before);
        TestDatabase t;
        auto db = t.connect();
        // Before the second statement; the embedded file begins with a statement of its own.
        break_before_statement(t, *db, db->backend() == Backend::Sqlite ? 3 : 2);
        const auto work = [&] {
            db->transaction([&] {
                db->exec("INSERT INTO Q_bugs (sebep) VALUES ('first')");
                if (c.second.startsWith("SELECT"))
                    db->first(c.second);
                else
                    db->exec(c.second);
                db->exec("INSERT INTO Q_bugs (sebep) VALUES ('third')");
                db->exec("UPDATE Q_SETUP SET SILME_NO = 99");
            });
        };
        EXPECT_THROW(work(), ConnectionLost);
        EXPECT_FALSE(db->reachable());
        EXPECT_EQ(count_rows(t.db(), "Q_bugs"), 0);
        EXPECT_EQ(t.db().first("SELECT SILME_NO FROM Q_SETUP").text("SILME_NO"), "0");

        db->set_statement_hook({});
        work();
        EXPECT_TRUE(db->reachable());
        EXPECT_EQ(count_rows(t.db(), "Q_bugs"), c.second.startsWith("SELECT") ? 2 : 3);
    }
}

// The server ends the session (an administrator's pg_terminate_backend; a fast
// shutdown ends every session alike) while a statement of the action runs: the
// action is undone whole, the caller hears of the lost connection, and the next
// action runs on a new connection.
TEST(ConnectionFaults, SessionEndedWhileAStatementRunsUndoesTheActionAndTheNextReconnects)
{
    TestDatabase t;
    if (t.db().backend() != Backend::Postgres)
        GTEST_SKIP() << "a server session to end";
    auto db = t.connect();
    const qint64 session = TestDatabase::server_session(*db);
    std::thread administrator([&] {
        auto own = t.connect();
        const Database::BackendSpecific catalogue(*own);
        // Once the action's statement runs (it sleeps on the server), its session is ended.
        const QDeadlineTimer deadline(20000);
        while (
            !deadline.hasExpired() &&
            own->first("SELECT COUNT(*) AS n FROM pg_stat_activity WHERE pid = ? AND wait_event = 'PgSleep'", {session})
                    .number("n") == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        own->first("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000) AS ended", {session});
    });
    QElapsedTimer clock;
    clock.start();
    try {
        db->transaction([&] {
            db->exec("INSERT INTO Q_bugs (sebep) VALUES ('before')");
            const Database::BackendSpecific sleep(*db);
            db->first("SELECT pg_sleep(30) AS slept");
        });
        ADD_FAILURE() << "the action ended without an error";
    } catch (const ConnectionLost& e) {
        EXPECT_TRUE(e.message().startsWith("The database server is out of reach")) << e.what();
    } catch (const Error& e) {
        ADD_FAILURE() << "an ordinary error instead of the lost connection: " << e.what();
    }
    administrator.join();
    EXPECT_LT(clock.elapsed(), 20000) << "the statement ran to its end";
    EXPECT_FALSE(db->reachable());
    EXPECT_EQ(count_rows(t.db(), "Q_bugs"), 0);

    db->transaction([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES ('after')"); });
    EXPECT_TRUE(db->reachable());
    EXPECT_NE(TestDatabase::server_session(*db), session);
    EXPECT_EQ(t.db().first("SELECT sebep FROM Q_bugs").text("sebep"), "after");
}

// A connection broken while idle (the server restarted between two touches): the
// next read and the next transaction just work on a new connection.
TEST(ConnectionFaults, BrokenWhileIdleTheNextStatementReconnects)
{
    TestDatabase t;
    auto db = t.connect();
    for (const bool in_transaction : {false, true}) {
        t.break_connection(*db, TestDatabase::server_session(*db));
        if (in_transaction)
            db->transaction([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES ('after')"); });
        else
            EXPECT_EQ(db->first("SELECT COUNT(*) AS n FROM Q_bugs").text("n"), "0");
        EXPECT_TRUE(db->reachable());
    }
    EXPECT_EQ(count_rows(t.db(), "Q_bugs"), 1);
}

// A server that stops answering holds a statement for the query timeout at most:
// the statement ends with ConnectionLost, and once the server answers again the
// next statement works.
TEST(ConnectionFaults, StalledServerEndsTheStatementWithinTheQueryTimeout)
{
    TestDatabase t;
    ConnectionParameters parameters = t.parameters();
    parameters.query_timeout_seconds = 1;
    auto db = t.connect(parameters);
    // Until they are reset, whatever ends the test: the session's server process stopped
    // (PostgreSQL: it still takes TCP, never answers), or the file's write lock held by
    // another connection.
    std::optional<test::StoppedProcess> stopped_session;
    std::unique_ptr<Database> holder;
    if (db->backend() == Backend::Postgres) {
        stopped_session.emplace(pid_t(TestDatabase::server_session(*db)));
        ASSERT_TRUE(stopped_session->stopped());
    } else {
        holder = t.connect();
        const Database::BackendSpecific sqlite_only(*holder);
        holder->exec("BEGIN IMMEDIATE");
    }
    QElapsedTimer clock;
    clock.start();
    try {
        db->transaction([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES ('stalled')"); });
        ADD_FAILURE() << "the statement ended without an error";
    } catch (const ConnectionLost& e) {
        EXPECT_TRUE(e.message().contains("1 s")) << e.what();
    }
    EXPECT_LT(clock.elapsed(), (parameters.query_timeout_seconds + 1) * 1000);
    stopped_session.reset();
    holder.reset(); // its transaction ends with its connection

    db->transaction([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES ('answered')"); });
    EXPECT_EQ(t.db().first("SELECT sebep FROM Q_bugs").text("sebep"), "answered");
    EXPECT_EQ(count_rows(t.db(), "Q_bugs"), 1);
}
