/*
 * Implements the cross-process writer queue as a robust, process-shared pthread mutex stored in a
 * small file that every process maps. open() creates or maps the file while holding an exclusive
 * flock, so only one process ever initialises the mutex. enter() opens lazily and waits on the
 * mutex until a CLOCK_MONOTONIC deadline. leave() unlocks only when this object took the head. The
 * destructor leaves first, then unmaps and closes, because unlocking needs the mapping.
 */
#include "store/writer_queue.h"

#include "core/error.h"

#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quil {

namespace {

// Written only after the mutex is initialised. ftruncate fills a new file with zeros, so any other
// value means the mutex still needs setting up.
constexpr std::uint32_t kReady = 0x51554c57; // the mutex is set up

QString system_error(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Example: now is 10 s + 900,000,000 ns and the limit is 250 ms, so at is 11.15 s and the result
// is {11, 150000000}. The monotonic clock matches the one pthread_mutex_clocklock is given.
timespec monotonic_deadline(std::chrono::milliseconds limit)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::chrono::nanoseconds at =
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) + limit;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at);
    return {time_t(seconds.count()), long((at - seconds).count())};
}

} // namespace

struct WriterQueue::Shared {
    std::uint32_t ready;
    pthread_mutex_t head;
};

// A database at "pos.db" queues through "pos.db.writers".
WriterQueue::WriterQueue(const QString& database_path) : path_(database_path + QStringLiteral(".writers")) {}

WriterQueue::~WriterQueue()
{
    // Must run before munmap, since unlocking touches the mapped mutex.
    leave();
    if (shared_)
        munmap(shared_, sizeof(Shared));
    if (fd_ >= 0)
        ::close(fd_);
}

void WriterQueue::open()
{
    const auto cannot_open = [&](int code) {
        return Error(QStringLiteral("Cannot open the writer queue file %1: %2").arg(path_, system_error(code)));
    };
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw cannot_open(errno);
    // The first process to come sets the mutex up; the others wait on the file's
    // lock meanwhile, for as long as that takes.
    void* mapped = MAP_FAILED;
    struct stat status {};
    // Any failing step leaves mapped at MAP_FAILED, with errno set by that step. A file shorter
    // than Shared is grown to its size first.
    if (::flock(fd, LOCK_EX) == 0 && fstat(fd, &status) == 0 &&
        (status.st_size >= off_t(sizeof(Shared)) || ftruncate(fd, sizeof(Shared)) == 0))
        mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        // Saved before close, which may overwrite errno.
        const int code = errno;
        ::close(fd);
        throw cannot_open(code);
    }
    auto* shared = static_cast<Shared*>(mapped);
    // Checked only while holding the flock, so two processes cannot both initialise the mutex.
    if (shared->ready != kReady) {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        // With a robust mutex, the next locker after an owner died gets EOWNERDEAD instead of
        // waiting forever.
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        // A second connection of the thread at the head is told, not blocked.
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
        pthread_mutex_init(&shared->head, &attributes);
        pthread_mutexattr_destroy(&attributes);
        shared->ready = kReady;
    }
    ::flock(fd, LOCK_UN);
    // Set only on success, so the destructor never touches a half-opened queue.
    fd_ = fd;
    shared_ = shared;
}

WriterQueue::Entry WriterQueue::enter(std::chrono::milliseconds limit)
{
    if (!shared_)
        open();
    const timespec deadline = monotonic_deadline(limit);
    int result = pthread_mutex_clocklock(&shared_->head, CLOCK_MONOTONIC, &deadline);
    if (result == EOWNERDEAD) {
        // The writer at the head died; SQLite rolls its transaction back.
        pthread_mutex_consistent(&shared_->head);
        result = 0;
    }
    switch (result) {
    case 0:
        at_head_ = true;
        return Entry::Head;
    // The error-checking type reports that this thread already owns the mutex. at_head_ stays
    // false, so this object's leave() unlocks nothing.
    case EDEADLK:
        return Entry::AlreadyAtHead;
    case ETIMEDOUT:
        return Entry::TimedOut;
    default:
        throw Error(QStringLiteral("Cannot queue in the writer queue file %1: %2").arg(path_, system_error(result)));
    }
}

void WriterQueue::leave()
{
    if (!at_head_)
        return;
    // Cleared first, so a second leave() or the destructor never unlocks twice.
    at_head_ = false;
    pthread_mutex_unlock(&shared_->head);
}

} // namespace quil
