#include "stopped_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quil::test {

namespace {

// The watcher: waits until the program tells it the process runs again (a byte) or
// the program is gone (its end of the pipe closed), and in that case lets the process
// run on. Only calls that are safe after a fork of a threaded program.
[[noreturn]] void watch(pid_t pid, int pipe_read)
{
    // It holds nothing of the program's open: no connection stays open for it, and no
    // reader of the program's output waits for it.
    const int null = ::open("/dev/null", O_RDWR);
    for (int standard = 0; standard <= 2; ++standard)
        ::dup2(null, standard);
    if (pipe_read > 3)
        ::close_range(3, pipe_read - 1, 0);
    ::close_range(pipe_read + 1, ~0U, 0);
    char resumed = 0;
    ssize_t got;
    while ((got = ::read(pipe_read, &resumed, 1)) < 0 && errno == EINTR) {}
    if (got <= 0)
        ::kill(pid, SIGCONT);
    ::_exit(0);
}

} // namespace

StoppedProcess::StoppedProcess(pid_t pid) : pid_(pid)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    const pid_t first = ::fork();
    if (first == 0) {
        // A grandchild in a session of its own: neither the time limit's kill of the
        // program's process group nor ctest's kill of its process tree reaches it.
        ::close(ends[1]);
        ::setsid();
        if (::fork() == 0)
            watch(pid, ends[0]);
        ::_exit(0);
    }
    ::close(ends[0]);
    if (first < 0) {
        ::close(ends[1]);
        return;
    }
    ::waitpid(first, nullptr, 0);
    watcher_ = ends[1];
    stopped_ = ::kill(pid_, SIGSTOP) == 0;
}

StoppedProcess::~StoppedProcess()
{
    if (stopped_)
        ::kill(pid_, SIGCONT);
    if (watcher_ >= 0) {
        const char resumed = 1;
        (void)!::write(watcher_, &resumed, 1);
        ::close(watcher_);
    }
}

} // namespace quil::test
