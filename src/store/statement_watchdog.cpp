/*
 * Finds the sockets a database connection opened by comparing this process's /proc/self/fd entries
 * before and after the connection step, and ends a statement the server does not answer by
 * shutting those sockets down. One thread per watchdog does the looking: statements only store
 * their start tick in an atomic, and the thread sleeps until the running statement's deadline, or
 * one limit later when none runs. It then claims the statement by swapping its start for kFired
 * before it cuts. The sockets must be given to watch before start, or a cut shuts nothing.
 */
#include "store/statement_watchdog.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sys/socket.h>

namespace quil {

namespace {

// The inode of the socket behind a descriptor of this process, 0 when it is none.
unsigned long socket_inode(const QString& link)
{
    static const QLatin1String kPrefix("socket:[");
    if (!link.startsWith(kPrefix))
        return 0;
    // A link such as socket:[12345] loses the prefix and the closing bracket, leaving the inode
    // number; anything that is not a number gives 0.
    return link.mid(kPrefix.size()).chopped(1).toULong();
}

unsigned long socket_inode(int fd)
{
    return socket_inode(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)).section('/', -1));
}

} // namespace

ConnectionSockets ConnectionSockets::open_now()
{
    ConnectionSockets result;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const int fd = name.toInt();
        if (const unsigned long inode = socket_inode(fd))
            result.sockets_.push_back({fd, inode});
    }
    return result;
}

ConnectionSockets ConnectionSockets::opened_between(const ConnectionSockets& before, const ConnectionSockets& after)
{
    ConnectionSockets result;
    for (const Socket& socket : after.sockets_) {
        const bool old = std::any_of(before.sockets_.begin(), before.sockets_.end(),
                                     [&](const Socket& s) { return s.inode == socket.inode; });
        if (!old)
            result.sockets_.push_back(socket);
    }
    return result;
}

void ConnectionSockets::shut_down() const
{
    // A descriptor that was closed and reused meanwhile no longer names the same inode, and is
    // left alone.
    for (const Socket& socket : sockets_)
        if (socket_inode(socket.fd) == socket.inode)
            ::shutdown(socket.fd, SHUT_RDWR);
}

StatementWatchdog::StatementWatchdog(std::chrono::milliseconds limit) : limit_(limit), thread_([this] { run(); }) {}

StatementWatchdog::~StatementWatchdog()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
}

void StatementWatchdog::watch(ConnectionSockets sockets)
{
    std::lock_guard lock(mutex_);
    sockets_ = std::move(sockets);
}

void StatementWatchdog::cut()
{
    std::lock_guard lock(mutex_);
    sockets_.shut_down();
    sockets_ = {};
}

void StatementWatchdog::start()
{
    // A start in the clock's first tick would read as idle.
    started_.store(std::max<std::int64_t>(Clock::now().time_since_epoch().count(), 1), std::memory_order_release);
}

bool StatementWatchdog::end() { return started_.exchange(kIdle, std::memory_order_acq_rel) == kFired; }

void StatementWatchdog::run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        std::int64_t started = started_.load(std::memory_order_acquire);
        const Clock::time_point now = Clock::now();
        if (started > kIdle) {
            const Clock::time_point deadline = Clock::time_point(Clock::duration(started)) + limit_;
            // Only the statement that was running past its deadline is ended: one
            // that ended or started meanwhile changed started_.
            if (now >= deadline && started_.compare_exchange_strong(started, kFired, std::memory_order_acq_rel)) {
                sockets_.shut_down();
                continue;
            }
            if (now < deadline) {
                stop_.wait_until(lock, deadline, [this] { return stopping_; });
                continue;
            }
        }
        // No statement runs, the watchdog already fired, or end() claimed the statement after its
        // deadline first: the thread looks again one limit later unless it is stopping.
        stop_.wait_until(lock, now + limit_, [this] { return stopping_; });
    }
}

} // namespace quil
