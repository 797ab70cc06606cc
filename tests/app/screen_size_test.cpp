/*
 * Checks `size_maximized`: with QUIL_FULL_SCREEN at "0" a screen is maximised to the display's
 * available area, and at "1" it goes full screen over the whole display. Each case builds a fresh
 * dialog after setting the variable.
 */
#include "widget_app.h"
#include "widgets/qt_ui.h"

#include <QDialog>
#include <QScreen>
#include <gtest/gtest.h>

using namespace quil;

// Screens cover the display's free area, or with QUIL_FULL_SCREEN=1 (kiosk
// stations) the whole display, panels included.
TEST(ScreenSize, MaximizedOrFullScreenForAKiosk)
{
    test::widget_app();
    struct Case {
        const char* full_screen;
        Qt::WindowState state;
    };
    for (const Case& c : {Case{"0", Qt::WindowMaximized}, Case{"1", Qt::WindowFullScreen}}) {
        SCOPED_TRACE(c.full_screen);
        qputenv("QUIL_FULL_SCREEN", c.full_screen);
        QDialog screen;
        size_maximized(&screen);
        EXPECT_TRUE(screen.windowState().testFlag(c.state));
        const QScreen* display = screen.screen();
        EXPECT_EQ(screen.geometry(),
                  c.state == Qt::WindowFullScreen ? display->geometry() : display->availableGeometry());
    }
    // Unset so later tests in the same process size their screens as a normal station.
    qunsetenv("QUIL_FULL_SCREEN");
}
