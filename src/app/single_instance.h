#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace quil {

// One terminal per user. A start that finds a running copy ends that copy and then
// itself, so that the start after it runs normally. Only a process that our own lock
// records and that runs our executable under our user is ever ended.
class SingleInstance {
public:
    explicit SingleInstance(QString lock_path = default_lock_path());

    static QString default_lock_path();

    // True when this process holds the lock. When another copy holds it, that copy is
    // ended and false is returned: the caller ends too.
    bool acquire();

private:
    QString lock_path_;
    std::unique_ptr<QLockFile> lock_;
};

// Whether `pid` runs `executable` under this user (Linux /proc).
bool is_own_copy(qint64 pid, const QString& executable);

} // namespace quil
