#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace quil {

// The sockets a database connection holds, found as the sockets of this process
// that a connection step opened.
class ConnectionSockets {
public:
    // The sockets open now (an inode per descriptor).
    static ConnectionSockets open_now();
    // The sockets open in `after` and not in `before`.
    static ConnectionSockets opened_between(const ConnectionSockets& before, const ConnectionSockets& after);

    // Shuts the sockets down when their descriptors still name them.
    void shut_down() const;
    bool empty() const { return sockets_.empty(); }

private:
    struct Socket {
        int fd;
        unsigned long inode;
    };
    std::vector<Socket> sockets_;
};

// Ends a statement that a server does not answer. A stopped server process still
// acknowledges TCP, so neither keepalive nor a cancel request ends the driver's
// wait; past the statement's deadline the connection's sockets are shut down, the
// wait returns at once, and the connection counts as lost.
//
// A statement only stores the time it starts and clears it when it ends: neither
// takes a lock nor wakes the watchdog's thread, which wakes by itself at the
// running statement's deadline (or one time limit later when none runs) and looks.
class StatementWatchdog {
public:
    explicit StatementWatchdog(std::chrono::milliseconds limit);
    ~StatementWatchdog();
    StatementWatchdog(const StatementWatchdog&) = delete;
    StatementWatchdog& operator=(const StatementWatchdog&) = delete;

    void watch(ConnectionSockets sockets);
    // Shuts the watched sockets down now: a connection given up is closed without
    // waiting for a server that may not answer.
    void cut();
    // A statement starts now.
    void start();
    // The statement ended; true when its deadline passed and the sockets were shut down.
    bool end();

private:
    using Clock = std::chrono::steady_clock;
    // The running statement's start (steady clock ticks), kIdle when none runs,
    // kFired when the watchdog ended it.
    static constexpr std::int64_t kIdle = 0;
    static constexpr std::int64_t kFired = -1;

    void run();

    const Clock::duration limit_;
    std::atomic<std::int64_t> started_{kIdle};
    std::mutex mutex_; // sockets_ and stopping_
    std::condition_variable stop_;
    ConnectionSockets sockets_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace quil
