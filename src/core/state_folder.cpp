/*
 * Builds the quil state folder path from XDG_STATE_HOME when that is absolute, else from
 * ~/.local/state; nothing is created.
 */
#include "core/state_folder.h"

#include <QDir>

namespace quil {

QString state_folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(state).filePath(QStringLiteral("quil"));
}

} // namespace quil
