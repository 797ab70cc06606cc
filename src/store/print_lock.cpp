#include "store/print_lock.h"

#include "core/error.h"
#include "store/database.h"
#include "store/dialect.h"
#include "store/text_collation.h"

#include <chrono>
#include <thread>

namespace quil {

namespace {

// How often a waiting send tries the lock again.
constexpr auto kRetry = std::chrono::milliseconds(20);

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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(db.query_timeout_seconds());
    while (!db_.dialect().try_print_lock(db_, key_, token_)) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw Error(QStringLiteral("Table %1 of %2: another terminal kept printing for more than %3 s")
                            .arg(table, hall)
                            .arg(db.query_timeout_seconds()));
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
