#pragma once

#include <sys/types.h>

namespace quil::test {

// Stops a process (SIGSTOP: a server's session that still takes TCP and never answers)
// for as long as it lives, and lets it run on (SIGCONT) when it ends, however the test
// ends: an ASSERT that returns early, an exception, or the test program killed at its
// time limit. For that last one a watcher process of its own, outside the program's
// process tree and group, lets the process run on once the program is gone, so that a
// frozen session never blocks the next program's tables.
class StoppedProcess {
public:
    explicit StoppedProcess(pid_t pid);
    ~StoppedProcess();
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

    // Whether the process was stopped.
    bool stopped() const { return stopped_; }

private:
    pid_t pid_;
    int watcher_ = -1; // write end of the watcher's pipe
    bool stopped_ = false;
};

} // namespace quil::test
