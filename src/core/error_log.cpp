/*
 * Writes error messages as timestamped single lines, either to a per-user file or to standard
 * error, and runs screen handlers under guard so that any exception becomes such a line. The file
 * and its folder are created with owner-only rights, and an existing file found readable by others
 * is narrowed on the next append.
 */
#include "core/error_log.h"

#include "core/clock.h"
#include "core/error.h"
#include "core/state_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace quil {

ErrorLog::ErrorLog(QString path, const Clock& clock) : path_(std::move(path)), clock_(clock) {}

QString ErrorLog::default_path()
{
    // Only the exact value "journal" switches to standard error; any other value, or none, keeps
    // the file.
    if (qEnvironmentVariable("QUIL_ERROR_LOG") == QLatin1String("journal"))
        return {};
    return QDir(state_folder()).filePath(QStringLiteral("quil.error.log"));
}

QString ErrorLog::place_text()
{
    const QString path = default_path();
    return path.isEmpty() ? QStringLiteral("standard error (the journal)") : path;
}

void ErrorLog::append(const QString& message) const
{
    static const QRegularExpression kLineBreaks(QStringLiteral("\\s*[\r\n]+\\s*"));
    QString text = message;
    // Trailing breaks are dropped first so they leave no trailing blank; inner breaks and the
    // whitespace around them then fold into one blank, e.g. "a \n b" becomes "a b".
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    const QString line = clock_.date_text() + ' ' + clock_.time_text() + QStringLiteral(" : ") +
                         text.replace(kLineBreaks, QStringLiteral(" ")) + '\n';
    if (path_.isEmpty()) {
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return;
    }
    // The folder and the file are its owner's only: they hold statements and table names.
    const QString folder = QFileInfo(path_).absolutePath();
    // Only the last folder gets owner-only rights; its parents are made with default rights, and
    // an existing folder is left as it is.
    if (!QFileInfo::exists(folder) && QDir().mkpath(QFileInfo(folder).absolutePath()))
        QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(path_);
    if (!file.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return; // a log that cannot be written must not raise another error
    // A log that an older version or a copy left readable by others becomes private.
    const auto group_and_others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (file.permissions().testAnyFlags(group_and_others))
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
