#include "store/database.h"
#include "store/failures.h"

#include <gtest/gtest.h>

using namespace quil;

// What each engine's diagnostics mean for the action and its connection.
TEST(FailureKinds, DiagnosticsReadAsTheirOutcome)
{
    const struct {
        Backend backend;
        const char* state;
        qint64 native;
        FailureKind expected;
    } cases[] = {
        {Backend::Postgres, "08006", 0, FailureKind::ConnectionLost},
        {Backend::SqlServer, "08S01", 20004, FailureKind::ConnectionLost},
        {Backend::Postgres, "57P01", 0, FailureKind::ConnectionLost}, // the server shut down
        {Backend::Postgres, "57P03", 0, FailureKind::ConnectionLost}, // not yet taking connections
        {Backend::SqlServer, "HYT00", 0, FailureKind::TimedOut},
        {Backend::SqlServer, "S1T00", 0, FailureKind::TimedOut},
        {Backend::Postgres, "57014", 0, FailureKind::TimedOut}, // cancelled by the server
        {Backend::Postgres, "40001", 0, FailureKind::Deadlocked},
        {Backend::Postgres, "40P01", 0, FailureKind::Deadlocked},
        {Backend::SqlServer, "42000", 1205, FailureKind::Deadlocked},
        {Backend::SqlServer, "25000", 3903, FailureKind::StateUnknown}, // ROLLBACK with no transaction
        {Backend::SqlServer, "25000", 3902, FailureKind::StateUnknown}, // COMMIT with no transaction
        {Backend::Postgres, "42000", 1205, FailureKind::Plain},         // SQL Server's numbers alone
        {Backend::SqlServer, "23000", 2627, FailureKind::Plain},
        {Backend::Sqlite, "", 5, FailureKind::TimedOut}, // the lock outlived the busy wait
        {Backend::Sqlite, "", 19, FailureKind::Plain},   // a constraint
    };
    for (const auto& c : cases)
        EXPECT_EQ(classify_failure(c.backend, {{c.state, c.native, "x"}}), c.expected) << c.state << " " << c.native;
}

// A failure with several diagnostics reads as its gravest one: a lost connection
// outweighs a deadlock or a warning before it.
TEST(FailureKinds, TheGravestDiagnosticDecides)
{
    const Diagnostic warning{"01000", 0, "changed database context"};
    const Diagnostic victim{"42000", 1205, "deadlock victim"};
    const Diagnostic gone{"08S01", 20004, "read from the server failed"};
    EXPECT_EQ(classify_failure(Backend::SqlServer, {warning, victim}), FailureKind::Deadlocked);
    EXPECT_EQ(classify_failure(Backend::SqlServer, {victim, gone}), FailureKind::ConnectionLost);
    EXPECT_EQ(classify_failure(Backend::SqlServer, {warning}), FailureKind::Plain);
    EXPECT_EQ(classify_failure(Backend::SqlServer, {}), FailureKind::Plain);
}
