#include "store/failures.h"

#include "store/database.h"

namespace quil {

namespace {

// SQLite's primary result code of a lock that another connection kept past the
// busy wait.
constexpr qint64 kSqliteBusy = 5;
// SQL Server: a deadlock's victim (FreeTDS gives it SQLSTATE 42000, so only its
// number tells it), and a COMMIT or ROLLBACK that found no transaction open.
constexpr qint64 kSqlServerDeadlock = 1205;
constexpr qint64 kSqlServerNoTransactionToCommit = 3902;
constexpr qint64 kSqlServerNoTransactionToRollBack = 3903;

FailureKind classify(Backend backend, const Diagnostic& diagnostic)
{
    const QString& state = diagnostic.state;
    if (backend == Backend::Sqlite)
        return diagnostic.native == kSqliteBusy ? FailureKind::TimedOut : FailureKind::Plain;
    // Communication errors, and the server ending the session (57P01 shut down,
    // 57P02 crashed, 57P03 not yet taking connections).
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P0")))
        return FailureKind::ConnectionLost;
    // The driver's time limit (S1T00 from an ODBC 2 driver); 57014: the server
    // cancelled the statement.
    if (state == QLatin1String("HYT00") || state == QLatin1String("S1T00") || state == QLatin1String("57014"))
        return FailureKind::TimedOut;
    // 40001: a serialization failure or, from Microsoft's drivers, a deadlock's
    // victim; 40P01: PostgreSQL's deadlock victim.
    if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
        return FailureKind::Deadlocked;
    if (backend == Backend::SqlServer) {
        if (diagnostic.native == kSqlServerDeadlock)
            return FailureKind::Deadlocked;
        // A text FreeTDS could not convert to the database's code page leaves the
        // connection refusing every later statement ("Invalid cursor state").
        if (diagnostic.native == kSqlServerNoTransactionToCommit ||
            diagnostic.native == kSqlServerNoTransactionToRollBack ||
            diagnostic.message.contains(QLatin1String("server's character set")))
            return FailureKind::StateUnknown;
    }
    return FailureKind::Plain;
}

// The kinds in the order in which they decide: a lost connection outweighs what
// else the failure says.
int weight(FailureKind kind)
{
    switch (kind) {
    case FailureKind::ConnectionLost:
        return 4;
    case FailureKind::TimedOut:
        return 3;
    case FailureKind::StateUnknown:
        return 2;
    case FailureKind::Deadlocked:
        return 1;
    case FailureKind::Plain:
        break;
    }
    return 0;
}

} // namespace

ConnectionLost out_of_reach(const QString& why)
{
    const QString text = QStringLiteral("The database server is out of reach");
    return ConnectionLost(why.isEmpty() ? text : text + QStringLiteral(": ") + why);
}

FailureKind classify_failure(Backend backend, const Diagnostics& diagnostics)
{
    FailureKind found = FailureKind::Plain;
    for (const Diagnostic& diagnostic : diagnostics)
        if (const FailureKind kind = classify(backend, diagnostic); weight(kind) > weight(found))
            found = kind;
    return found;
}

} // namespace quil
