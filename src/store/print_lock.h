#pragma once

#include <QString>

#include <functional>

namespace quil {

class Database;

// The print lock of one table, held while it lives: a send takes it before it
// reads what it prints and lets it go after it deleted what was printed, so a
// second send of the same table, on any terminal, waits and then finds nothing
// left to print. It is owned by the database session (the embedded file: by the
// open lock file), so a terminal that dies lets it go. It locks no rows: order
// entry and the cash desk never wait for it.
class PrintLock {
public:
    // Waits at most the statement time limit, calling `while_waiting` between
    // tries (the screen keeps painting); throws Error when another send still
    // holds the lock then.
    PrintLock(Database& db, const QString& hall, const QString& table, const std::function<void()>& while_waiting = {});
    ~PrintLock();
    PrintLock(const PrintLock&) = delete;
    PrintLock& operator=(const PrintLock&) = delete;

private:
    Database& db_;
    QString key_;
    int token_ = -1;
};

} // namespace quil
