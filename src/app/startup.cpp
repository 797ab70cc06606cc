#include "app/startup.h"

#include <QApplication>

namespace quil {

int run_terminal(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quil"));
    return app.exec();
}

} // namespace quil
