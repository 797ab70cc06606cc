#include "app/session.h"

#include "app/qt_ui.h"
#include "core/terminal.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace quil {

// Until the sign-in and the main screen exist: a plain main window.
int run_session(QApplication& app, Terminal& t, QtUi&)
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZarnQUIL"));
    window.setCentralWidget(new QLabel(QStringLiteral("Connected: ") + t.station.DataBase, &window));
    window.showMaximized();
    return app.exec();
}

} // namespace quil
