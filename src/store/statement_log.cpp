/*
 * Appends each distinct statement text, with its backend and whether it is the terminal's own or
 * worded for one backend, to the file that QUIL_STATEMENT_LOG names. A static set behind a mutex
 * remembers the lines already written, so a repeated statement costs only one lookup.
 */
#include "store/statement_log.h"

#include <QFile>
#include <QMutex>
#include <QSet>

namespace quil {

namespace {

QString backend_name(Backend backend)
{
    switch (backend) {
    case Backend::Sqlite:
        return QStringLiteral("sqlite");
    case Backend::SqlServer:
        return QStringLiteral("sqlserver");
    case Backend::Postgres:
        return QStringLiteral("postgres");
    }
    return {};
}

} // namespace

void log_statement(Backend backend, bool backend_specific, const QString& sql)
{
    // Read once per process: setting or clearing the variable after the first statement changes
    // nothing.
    static const QString path = qEnvironmentVariable("QUIL_STATEMENT_LOG");
    if (path.isEmpty())
        return;
    const QString line = backend_name(backend) + '\t' +
                         (backend_specific ? QStringLiteral("backend") : QStringLiteral("code")) + '\t' +
                         QString(sql).replace('\n', ' ').replace('\t', ' ') + '\n';
    static QMutex mutex;
    static QSet<QString> written;
    const QMutexLocker lock(&mutex);
    if (written.contains(line))
        return;
    written.insert(line);
    // One unbuffered append per line: test processes running side by side write
    // whole lines.
    QFile log(path);
    if (log.open(QIODevice::Append | QIODevice::Unbuffered))
        log.write(line.toUtf8());
}

} // namespace quil
