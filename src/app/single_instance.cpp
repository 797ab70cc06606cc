/*
 * Keeps one terminal per user with a QLockFile in a folder only this user can write.
 * default_lock_path chooses that folder. acquire tries the lock at once; when a live process holds
 * it, acquire checks through /proc that it is this executable under this user before sending it
 * SIGTERM. Any other outcome leaves the reason in problem().
 */
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace quil {

namespace {

// A folder owned by this user that no one else can write to.
bool is_private_folder(const QString& path)
{
    // Private means: the path exists, is a directory, belongs to the real user id, and has neither
    // the group nor the other write bit set.
    struct stat info {};
    return !path.isEmpty() && stat(path.toLocal8Bit().constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The lock's folder where the session has no runtime folder.
QString home_lock_folder_path() { return QDir::home().filePath(QStringLiteral(".local/state/quil")); }

QString home_lock_folder()
{
    const QString folder = home_lock_folder_path();
    // mkpath also succeeds for an existing folder, so its permissions are reset to owner-only each
    // time.
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

} // namespace

SingleInstance::SingleInstance(QString lock_path) : lock_path_(std::move(lock_path)) {}

QString SingleInstance::default_lock_path()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!is_private_folder(folder))
        folder = home_lock_folder();
    // Checked again after creation, since an existing home folder may belong to someone else or be
    // writable by others.
    if (!is_private_folder(folder))
        return {};
    // The user id keeps users apart; uid 1000 gets "quil-1000.lock".
    return QDir(folder).filePath(QStringLiteral("quil-%1.lock").arg(getuid()));
}

bool is_own_copy(qint64 pid, const QString& executable)
{
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    struct stat info {};
    // Rejects non-positive pids, this process's own pid, and pids with no /proc entry.
    if (pid <= 0 || pid == QCoreApplication::applicationPid() || stat(proc.toLocal8Bit().constData(), &info) != 0)
        return false;
    if (info.st_uid != getuid())
        return false;
    // Canonical paths make a copy started through a symlink compare equal to this executable.
    return QFileInfo(proc + QStringLiteral("/exe")).canonicalFilePath() == QFileInfo(executable).canonicalFilePath();
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (lock_path_.isEmpty()) {
        problem_ = QStringLiteral("no private folder for the single-instance lock (runtime folder or %1)")
                       .arg(home_lock_folder_path());
        return Outcome::Unavailable;
    }
    lock_ = std::make_unique<QLockFile>(lock_path_);
    lock_->setStaleLockTime(0); // only a dead owner makes the lock stale
    // A timeout of 0 means no waiting: the lock is either free now or this start goes on to
    // inspect its holder.
    if (lock_->tryLock(0))
        return Outcome::Acquired;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock_->error() == QLockFile::LockFailedError && lock_->getLockInfo(&pid, &host, &app) &&
        is_own_copy(pid, QCoreApplication::applicationFilePath())) {
        ::kill(pid_t(pid), SIGTERM);
        return Outcome::EndedRunningCopy;
    }
    // LockFailedError means another process holds the lock; any other error means the file itself
    // could not be made.
    problem_ = lock_->error() == QLockFile::LockFailedError
                   ? QStringLiteral("the single-instance lock %1 is held by process %2, which is not this terminal")
                         .arg(lock_path_)
                         .arg(pid)
                   : QStringLiteral("the single-instance lock %1 cannot be created").arg(lock_path_);
    return Outcome::Unavailable;
}

} // namespace quil
