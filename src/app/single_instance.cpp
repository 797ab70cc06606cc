#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace quil {

SingleInstance::SingleInstance(QString lock_path) : lock_path_(std::move(lock_path)) {}

QString SingleInstance::default_lock_path()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("quil-%1.lock").arg(getuid()));
}

bool is_own_copy(qint64 pid, const QString& executable)
{
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    struct stat info {};
    if (pid <= 0 || pid == QCoreApplication::applicationPid() || stat(proc.toLocal8Bit().constData(), &info) != 0)
        return false;
    if (info.st_uid != getuid())
        return false;
    return QFileInfo(proc + QStringLiteral("/exe")).canonicalFilePath() == QFileInfo(executable).canonicalFilePath();
}

bool SingleInstance::acquire()
{
    lock_ = std::make_unique<QLockFile>(lock_path_);
    lock_->setStaleLockTime(0); // only a dead owner makes the lock stale
    if (lock_->tryLock(0))
        return true;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock_->getLockInfo(&pid, &host, &app) && is_own_copy(pid, QCoreApplication::applicationFilePath()))
        ::kill(pid_t(pid), SIGTERM);
    return false;
}

} // namespace quil
