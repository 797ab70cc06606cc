#include "store/batch_plans.h"

#include <gtest/gtest.h>

using namespace quil;

namespace {

const QString kLock = QStringLiteral("SELECT * FROM Q_master_table WHERE masa = ? AND hall_name = ? FOR UPDATE");
const QString kMark = QStringLiteral("UPDATE Q_master_detay SET yaz = 1 WHERE fatura <> '?' AND masa = ?");
const QString kTableLock = QStringLiteral("LOCK TABLE Q_adisyon IN SHARE ROW EXCLUSIVE MODE");

} // namespace

// A statement is prepared in the first request that runs it, with its markers
// numbered (a `?` in a quoted text stays), and run by name from then on, also a
// second time in the same request; one that cannot be prepared goes as it is.
TEST(BatchPlans, StatementsArePreparedOnceAndRunByName)
{
    BatchPlans plans;
    const BatchPlans::Request first = plans.request({kLock, kTableLock, kMark, kLock});
    EXPECT_EQ(first.sql.toStdString(),
              "PREPARE quil_plan_1 AS SELECT * FROM Q_master_table WHERE masa = $1 AND hall_name = $2 FOR UPDATE; "
              "EXECUTE quil_plan_1(?,?); "
              "LOCK TABLE Q_adisyon IN SHARE ROW EXCLUSIVE MODE; "
              "PREPARE quil_plan_2 AS UPDATE Q_master_detay SET yaz = 1 WHERE fatura <> '?' AND masa = $1; "
              "EXECUTE quil_plan_2(?); "
              "EXECUTE quil_plan_1(?,?)");
    EXPECT_EQ(first.prepared_first, (QList<bool>{true, false, true, false}));
    plans.ran(true);

    const BatchPlans::Request again = plans.request({kMark, kLock});
    EXPECT_EQ(again.sql.toStdString(), "EXECUTE quil_plan_2(?); EXECUTE quil_plan_1(?,?)");
    EXPECT_FALSE(again.prepares());
}

// A failed request may have stopped before or after its PREPAREs: its statements
// are prepared anew under names the server cannot hold yet; those prepared before
// stay. A new connection prepares everything again.
TEST(BatchPlans, AFailedRequestPreparesItsStatementsAnewUnderNewNames)
{
    BatchPlans plans;
    plans.request({kLock});
    plans.ran(true);
    plans.request({kLock, kMark});
    plans.ran(false);

    const BatchPlans::Request retried = plans.request({kLock, kMark});
    EXPECT_EQ(retried.sql.toStdString(), "EXECUTE quil_plan_1(?,?); "
                                         "PREPARE quil_plan_3 AS UPDATE Q_master_detay SET yaz = 1 WHERE fatura <> "
                                         "'?' AND masa = $1; EXECUTE quil_plan_3(?)");
    plans.ran(true);

    plans.clear();
    EXPECT_EQ(plans.request({kLock}).prepared_first, (QList<bool>{true}));
}
