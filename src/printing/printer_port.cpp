#include "printing/printer_port.h"

#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quil {

namespace {

using Clock = std::chrono::steady_clock;

QString system_error(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Milliseconds left until the deadline, for poll().
int remaining_ms(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is writable; false on timeout or a poll failure.
bool wait_writable(int fd, Clock::time_point deadline)
{
    for (;;) {
        pollfd pfd{fd, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, remaining_ms(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A printer name the way the station writes it, for comparing with alias keys:
// lower case, "\" as "/", no leading separators.
QString comparable(QString name)
{
    name = name.toLower().replace('\\', '/');
    while (name.startsWith('/'))
        name.remove(0, 1);
    return name;
}

enum class Descriptor {
    File,   // a device, pipe or plain file
    Socket, // a network printer's connection, drained before it closes
};

// Writes `bytes` to a descriptor, waiting at most `timeout` for each bit of
// progress. A writer that gets SIGPIPE (reader gone) gets EPIPE instead.
class DescriptorPort : public PrinterPort {
public:
    DescriptorPort(int fd, std::chrono::milliseconds timeout, Descriptor kind)
        : fd_(fd), timeout_(timeout), socket_(kind == Descriptor::Socket)
    {
    }
    ~DescriptorPort() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool write(const QByteArray& bytes) override
    {
        qsizetype& done = accepted_;
        done = 0;
        auto deadline = Clock::now() + timeout_;
        while (done < bytes.size()) {
            const ssize_t n = send_some(bytes.constData() + done, bytes.size() - done);
            if (n > 0) {
                done += n;
                deadline = Clock::now() + timeout_;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!wait_writable(fd_, deadline))
                    return fail(QStringLiteral("the printer took no data for %1 ms").arg(timeout_.count()));
            } else {
                return fail(n < 0 ? system_error(errno) : QStringLiteral("nothing written"));
            }
        }
        return true;
    }

    bool close() override
    {
        bool ok = true;
        if (socket_)
            ok = drain();
        if (::close(fd_) != 0 && ok)
            ok = fail(system_error(errno));
        fd_ = -1;
        return ok;
    }

private:
    ssize_t send_some(const char* data, size_t size)
    {
        if (socket_)
            return ::send(fd_, data, size, MSG_NOSIGNAL);
        // Block SIGPIPE for this one write so that a vanished reader is an error,
        // not the end of the terminal.
        sigset_t pipe_set, previous;
        sigemptyset(&pipe_set);
        sigaddset(&pipe_set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_set, &previous);
        const ssize_t n = ::write(fd_, data, size);
        const int saved = errno;
        if (n < 0 && saved == EPIPE && !sigismember(&previous, SIGPIPE)) {
            const timespec zero{0, 0};
            sigtimedwait(&pipe_set, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        errno = saved;
        return n;
    }

    // A network printer has every byte once its side acknowledged them all;
    // before that, a close would silently drop what is still queued here.
    bool drain()
    {
        const auto deadline = Clock::now() + timeout_;
        for (;;) {
            int error = 0;
            socklen_t length = sizeof(error);
            if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0)
                return fail(system_error(error));
            int queued = 0;
            if (::ioctl(fd_, SIOCOUTQ, &queued) != 0)
                return fail(system_error(errno));
            if (queued == 0)
                return true;
            if (remaining_ms(deadline) == 0)
                return fail(QStringLiteral("the printer did not take the last %1 bytes within %2 ms")
                                .arg(queued)
                                .arg(timeout_.count()));
            // Woken early only by an error or a hang-up; otherwise look again shortly.
            pollfd pfd{fd_, 0, 0};
            if (::poll(&pfd, 1, std::min(remaining_ms(deadline), 10)) > 0 && (pfd.revents & POLLHUP))
                return fail(QStringLiteral("the printer closed the connection before taking %1 bytes").arg(queued));
        }
    }

    bool fail(const QString& why)
    {
        error_ = why;
        return false;
    }

    int fd_;
    std::chrono::milliseconds timeout_;
    bool socket_;
};

// Devices are opened, never created: a printer that is not plugged in is a failed
// print, not a plain file that swallows the ticket.
constexpr char kNoDevice[] = "no such device (a printer that is a plain file is written file:PATH in quil.conf)";
constexpr char kNotADevice[] = "a plain file, not a device (a printer that is a plain file is written file:PATH "
                               "in quil.conf)";

std::unique_ptr<PrinterPort> open_descriptor(const PrinterTarget& target, std::chrono::milliseconds timeout,
                                             QString* error)
{
    const bool file = target.kind == PrinterKind::File;
    // Non-blocking, so that neither a port waiting for its line nor a full device
    // buffer holds the terminal; writes wait with the timeout instead.
    const QByteArray native = target.path.toLocal8Bit();
    const int fd =
        ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (file ? O_CREAT : 0), 0666);
    if (fd < 0) {
        *error = errno == ENOENT && !file ? QString::fromLatin1(kNoDevice) : system_error(errno);
        return nullptr;
    }
    auto port = std::make_unique<DescriptorPort>(fd, timeout, Descriptor::File);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = system_error(errno);
        return nullptr;
    }
    if (!file && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        *error = QString::fromLatin1(kNotADevice);
        return nullptr;
    }
    // One writer at a time; readers are not stopped. Truncate only once the lock
    // is ours, so a refused writer never spoils the other one's output.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *error = errno == EWOULDBLOCK ? QStringLiteral("in use by another print job") : system_error(errno);
        return nullptr;
    }
    if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        *error = system_error(errno);
        return nullptr;
    }
    return port;
}

std::unique_ptr<PrinterPort> open_network(const QString& path, std::chrono::milliseconds timeout, QString* error)
{
    const QUrl url(path);
    const QString host = url.host();
    const int port = url.port(9100);
    if (!url.isValid() || host.isEmpty() || (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        *error = QStringLiteral("not a tcp://host:port address");
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found);
    if (lookup != 0) {
        *error = QString::fromLocal8Bit(::gai_strerror(lookup));
        return nullptr;
    }
    const auto deadline = Clock::now() + timeout;
    *error = QStringLiteral("no address");
    std::unique_ptr<PrinterPort> result;
    for (addrinfo* a = found; a && !result; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            *error = system_error(errno);
            continue;
        }
        int status = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (status == EINPROGRESS) {
            if (wait_writable(fd, deadline)) {
                socklen_t length = sizeof(status);
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &status, &length);
            } else {
                status = ETIMEDOUT;
            }
        }
        if (status == 0) {
            result = std::make_unique<DescriptorPort>(fd, timeout, Descriptor::Socket);
        } else {
            *error = system_error(status);
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return result;
}

} // namespace

QString resolve_printer_path(const QString& name, const QMap<QString, QString>& aliases)
{
    QString path = name;
    while (path.endsWith(' '))
        path.chop(1);
    const QString wanted = comparable(path);
    // A shared printer \\HOST\PRINTER also matches an alias for its host alone.
    const bool shared = path.startsWith(QLatin1String("\\\\"));
    const QString host = shared ? wanted.section('/', 0, 0) : QString();
    QString by_host;
    for (auto it = aliases.cbegin(); it != aliases.cend(); ++it) {
        const QString key = comparable(it.key());
        if (key == wanted)
            return it.value().trimmed();
        if (shared && key == host)
            by_host = it.value().trimmed();
    }
    return by_host.isEmpty() ? path : by_host;
}

PrinterTarget printer_target(const QString& resolved_path)
{
    static const QLatin1String file_prefix("file:");
    if (resolved_path.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return {PrinterKind::Network, resolved_path};
    if (resolved_path.startsWith(file_prefix, Qt::CaseInsensitive)) {
        const QString path = resolved_path.mid(file_prefix.size());
        return {path.startsWith('/') ? PrinterKind::File : PrinterKind::Unknown, path};
    }
    // Anything else but an absolute path (LPT1, \\host\printer) is a name that
    // quil.conf [printers] does not map.
    return {resolved_path.startsWith('/') ? PrinterKind::Device : PrinterKind::Unknown, resolved_path};
}

bool printer_may_wait(const PrinterTarget& target)
{
    return target.kind == PrinterKind::Device || target.kind == PrinterKind::Network;
}

std::unique_ptr<PrinterPort> open_printer_port(const PrinterTarget& target, std::chrono::milliseconds timeout,
                                               QString* error)
{
    switch (target.kind) {
    case PrinterKind::Network:
        return open_network(target.path, timeout, error);
    case PrinterKind::Device:
    case PrinterKind::File:
        return open_descriptor(target, timeout, error);
    case PrinterKind::Unknown:
        break;
    }
    *error = target.path.isEmpty() ? QStringLiteral("no printer path")
                                   : QStringLiteral("unknown printer (no alias in quil.conf [printers])");
    return nullptr;
}

} // namespace quil
