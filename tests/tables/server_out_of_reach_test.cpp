// What the waiter and the error log see while the database server is out of reach.
#include "core/error.h"
#include "test_terminal.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace quil;
using quil::test::TestTerminal;

namespace {

QStringList log_lines(TestTerminal& tt)
{
    QFile log(tt.database.path("quil.error.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Touches and refreshes that find the server out of reach: one message per touch,
// none for the refresh, one log line when the outage starts and one when the
// first handler reaches the server again; the grid refresh stays on meanwhile.
TEST(ServerOutOfReach, OneMessagePerTouchAndOneLogLinePerOutage)
{
    TestTerminal tt;
    Terminal& t = tt.t();
    const auto lost = [] { throw ConnectionLost("The database server is out of reach: gone"); };
    struct Step {
        const char* what;
        std::function<void()> handler;
        OutageNotice notice;
        bool done;
        size_t messages;
        qsizetype log_lines;
        bool out_of_reach;
    };
    const Step steps[] = {
        {"touch", lost, OutageNotice::Message, false, 1, 1, true},
        {"refresh", lost, OutageNotice::Silent, false, 1, 1, true},
        {"second touch", lost, OutageNotice::Message, false, 2, 1, true},
        {"touch that works", [&] { t.db.first("SELECT 1 AS one"); }, OutageNotice::Message, true, 2, 2, false},
        {"next touch", [] {}, OutageNotice::Message, true, 2, 2, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        t.refresh_timer_on = false;
        EXPECT_EQ(t.handle(step.handler, step.notice), step.done);
        EXPECT_EQ(tt.ui.messages.size(), step.messages);
        EXPECT_EQ(log_lines(tt).size(), step.log_lines);
        EXPECT_EQ(t.server_out_of_reach(), step.out_of_reach);
        if (!step.done) {
            EXPECT_TRUE(t.refresh_timer_on);
        }
    }
    EXPECT_EQ(tt.ui.messages.front().text, kServerOutOfReachText);
    EXPECT_TRUE(log_lines(tt).front().endsWith("The database server is out of reach: gone"));
    EXPECT_TRUE(log_lines(tt).back().contains("answers again"));
}
