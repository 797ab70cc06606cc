#include "core/error.h"
#include "test_terminal.h"

#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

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
// of it stored; the next transaction runs on a new connection.
TEST(ConnectionFaults, BrokenBetweenTwoStatementsStoresNothingAndTheNextWorks)
{
    TestDatabase t;
    auto db = t.connect();
    // Before the second insert; the embedded file begins with a statement of its own.
    break_before_statement(t, *db, db->backend() == Backend::Sqlite ? 3 : 2);
    const auto work = [&] {
        db->transaction([&] {
            db->exec("INSERT INTO Q_bugs (sebep) VALUES ('first')");
            db->exec("INSERT INTO Q_bugs (sebep) VALUES ('second')");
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
    EXPECT_EQ(count_rows(t.db(), "Q_bugs"), 2);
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
    std::function<void()> resume = [] {};
    if (db->backend() == Backend::Postgres) {
        // The session's server process is stopped: it still takes TCP, never answers.
        const pid_t session = pid_t(TestDatabase::server_session(*db));
        ASSERT_EQ(::kill(session, SIGSTOP), 0);
        resume = [session] { ::kill(session, SIGCONT); };
    } else {
        // Another connection holds the file's write lock.
        auto holder = t.connect();
        const Database::BackendSpecific sqlite_only(*holder);
        holder->exec("BEGIN IMMEDIATE");
        resume = [holder = std::shared_ptr<Database>(std::move(holder))] { holder->exec("ROLLBACK"); };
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
    resume();

    db->transaction([&] { db->exec("INSERT INTO Q_bugs (sebep) VALUES ('answered')"); });
    EXPECT_EQ(t.db().first("SELECT sebep FROM Q_bugs").text("sebep"), "answered");
    EXPECT_EQ(count_rows(t.db(), "Q_bugs"), 1);
}
