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

    // The lock lives where only this user can write: the runtime folder, else a
    // private folder in the home folder ("" when neither can be had).
    static QString default_lock_path();

    enum class Outcome {
        Acquired,         // this process holds the lock
        EndedRunningCopy, // another copy held it and was ended: the caller ends too
        Unavailable,      // no lock could be taken; problem() says why
    };
    Outcome acquire();
    QString problem() const { return problem_; }

private:
    QString lock_path_;
    std::unique_ptr<QLockFile> lock_;
    QString problem_;
};

// Whether `pid` runs `executable` under this user (Linux /proc).
bool is_own_copy(qint64 pid, const QString& executable);

} // namespace quil
