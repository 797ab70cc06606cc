#pragma once

#include <QString>

#include <chrono>

namespace quil {

// The queue of the writers of one embedded database file, across processes.
//
// SQLite lets a writer that finds the file's write lock taken sleep and try again.
// With many terminals on one file the lock is often free while they sleep, and
// their tries take the CPU the holder needs. Writers that queue here first sleep
// in the kernel, and the next one wakes as soon as the holder leaves.
//
// The queue is a robust process-shared mutex in a small file beside the database:
// a process that dies at the head of the queue hands it on. It only orders the
// writers: SQLite's own lock still guards the file, so a writer that does not
// queue (another program) stays safe.
class WriterQueue {
public:
    // The queue of the database file `database_path`, opened at the first enter().
    explicit WriterQueue(const QString& database_path);
    ~WriterQueue();
    WriterQueue(const WriterQueue&) = delete;
    WriterQueue& operator=(const WriterQueue&) = delete;

    enum class Entry {
        Head,          // this connection is at the head now
        AlreadyAtHead, // another connection of this thread is: the file's lock decides
        TimedOut,      // another writer stayed at the head for all of `limit`
    };
    // Waits at most `limit` to come to the head. Throws Error when the queue's
    // file cannot be opened.
    Entry enter(std::chrono::milliseconds limit);
    // Leaves the head; nothing when this connection is not at it.
    void leave();

private:
    struct Shared;
    void open();

    QString path_;
    int fd_ = -1;
    Shared* shared_ = nullptr;
    bool at_head_ = false;
};

} // namespace quil
