#pragma once

#include <QApplication>

namespace quil::test {

// The one QApplication of a test program that drives widgets (offscreen unless
// QT_QPA_PLATFORM says otherwise). It lives until the process ends: destroying it
// among the other static objects at exit crashes.
inline QApplication& widget_app()
{
    static int argc = 1;
    static char name[] = "quil-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace quil::test
