#include "store/print_lock.h"

#include "core/error.h"
#include "store/database.h"
#include "store/dialect.h"
#include "store/text_collation.h"

#include <chrono>
#include <thread>

namespace quil {

namespace {

// How often a waiting send tries the lock again where the backend answers at once.
constexpr auto kRetry = std::chrono::milliseconds(20);
// How long one try waits at a server that can wait for the lock: the screen
// repaints between two tries.
constexpr auto kServerWait = std::chrono::milliseconds(100);

// Hall and table as the database compares them: case and trailing blanks aside.
QString lock_key(const QString& hall, const QString& table)
{
    return collation_key(hall) + QLatin1Char('/') + collation_key(table);
}

} // namespace

PrintLock::PrintLock(Database& db, const QString& hall, const QString& table,
                     const std::function<void()>& while_waiting)
    : db_(db), key_(lock_key(hall, table))
{
    const Database::BackendSpecific worded_per_backend(db_);
    const Dialect& dialect = db_.dialect();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(db.query_timeout_seconds());
    const auto wait = dialect.print_lock_waits() ? kServerWait : std::chrono::milliseconds(0);
    while (!dialect.try_print_lock(db_, key_, wait, token_)) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw Error(QStringLiteral("Table %1 of %2: another terminal kept printing for more than %3 s")
                            .arg(table, hall)
                            .arg(db.query_timeout_seconds()));
        if (!dialect.print_lock_waits())
            std::this_thread::sleep_for(kRetry);
        if (while_waiting)
            while_waiting();
    }
}

PrintLock::~PrintLock()
{
    const Database::BackendSpecific worded_per_backend(db_);
    try {
        db_.dialect().release_print_lock(db_, key_, token_);
    } catch (const Error&) {
        // A lost connection took the session's lock with it.
    }
}

} // namespace quil
