#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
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
class StatementWatchdog {
public:
    StatementWatchdog();
    ~StatementWatchdog();
    StatementWatchdog(const StatementWatchdog&) = delete;
    StatementWatchdog& operator=(const StatementWatchdog&) = delete;

    void watch(ConnectionSockets sockets);
    void arm(std::chrono::milliseconds limit);
    // True when the deadline passed since arm() and the sockets were shut down.
    bool disarm();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    ConnectionSockets sockets_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool fired_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace quil
