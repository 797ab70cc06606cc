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
    for (const Socket& socket : sockets_)
        if (socket_inode(socket.fd) == socket.inode)
            ::shutdown(socket.fd, SHUT_RDWR);
}

StatementWatchdog::StatementWatchdog() : thread_([this] { run(); }) {}

StatementWatchdog::~StatementWatchdog()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

void StatementWatchdog::watch(ConnectionSockets sockets)
{
    std::lock_guard lock(mutex_);
    sockets_ = std::move(sockets);
}

void StatementWatchdog::arm(std::chrono::milliseconds limit)
{
    {
        std::lock_guard lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + limit;
        fired_ = false;
    }
    changed_.notify_one();
}

bool StatementWatchdog::disarm()
{
    std::lock_guard lock(mutex_);
    deadline_.reset();
    return fired_;
}

void StatementWatchdog::run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!deadline_) {
            changed_.wait(lock);
        } else if (changed_.wait_until(lock, *deadline_) == std::cv_status::timeout && deadline_ &&
                   std::chrono::steady_clock::now() >= *deadline_) {
            sockets_.shut_down();
            fired_ = true;
            deadline_.reset();
        }
    }
}

} // namespace quil
