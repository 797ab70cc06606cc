#include "core/error_log.h"

#include "core/clock.h"
#include "core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quil {

ErrorLog::ErrorLog(QString path, const Clock& clock) : path_(std::move(path)), clock_(clock) {}

QString ErrorLog::default_path()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QString name = exe.completeBaseName() + QStringLiteral(".error.log");
    if (QFileInfo(exe.absolutePath()).isWritable())
        return exe.absoluteDir().filePath(name);
    const QString state = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(state);
    return QDir(state).filePath(name);
}

void ErrorLog::append(const QString& message) const
{
    QFile file(path_);
    // Created readable by its owner only: it holds statements and table names.
    if (!file.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return; // a log that cannot be written must not raise another error
    const QString line = clock_.date_text() + ' ' + clock_.time_text() + QStringLiteral(" : ") + message + '\n';
    file.write(line.toUtf8());
}

bool guard(const ErrorLog& log, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const Error& e) {
        log.append(e.message());
    } catch (const std::exception& e) {
        log.append(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        log.append(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace quil
