#include "printing/print_channel.h"
#include "printing_support.h"
#include "silent_printer.h"
#include "test_terminal.h"
#include "widget_app.h"
#include "widgets/qt_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace quil;
using namespace quil::test;

namespace {

// A main screen that asks for its next repaint whenever it has painted, and
// notes what reached it and what it showed meanwhile.
class MainScreen : public QWidget {
public:
    std::atomic<int> paints = 0;
    int presses = 0;
    bool showed_printing = false;
    bool showed_busy_cursor = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        const auto* note = findChild<QLabel*>("printing_note");
        showed_printing = showed_printing || (note && note->isVisible() && note->text() == "Yazdırılıyor...");
        const QCursor* cursor = QApplication::overrideCursor();
        showed_busy_cursor = showed_busy_cursor || (cursor && cursor->shape() == Qt::WaitCursor);
        update();
    }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

// While a kitchen ticket waits for a printer that never answers, the screen keeps
// painting and says it prints, a touch does nothing (then or later), and the
// screen's own timer waits until the print is over.
TEST(PrintingScreen, WaitForASilentPrinterPaintsButTakesNoTouchAndRunsNoTimer)
{
    widget_app();
    SilentPrinter printer;
    MainScreen screen;
    screen.resize(640, 480);
    screen.show();
    QtUi ui;
    ui.set_parent(&screen);
    Settings settings;
    settings.printer_timeout = 1;
    TestTerminal tt(TestTerminal::default_station(), settings);
    Terminal t(tt.database.db(), TestTerminal::default_station(), settings, tt.clock, ui,
               ErrorLog(tt.database.path("quil.error.log"), tt.clock));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.paints > 0; }));
    const int paints_before = screen.paints;
    bool timer_ran = false;
    QTimer::singleShot(50, &screen, [&] { timer_ran = true; });

    // The touch comes from outside once the wait is under way.
    std::thread touch([&] {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (screen.paints < paints_before + 5 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const QPointF at(20, 20);
        QCoreApplication::postEvent(
            &screen, new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            &screen, new QMouseEvent(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    const bool printed =
        send_print_job(t, {"KOFTE"}, "siparis.txt", printer.address(), PendingError::Leave, SendMode::Plain);
    const bool timer_ran_while_printing = timer_ran;
    touch.join();

    EXPECT_FALSE(printed);
    EXPECT_GT(screen.paints - paints_before, 20);
    EXPECT_TRUE(screen.showed_printing);
    EXPECT_TRUE(screen.showed_busy_cursor);
    EXPECT_FALSE(timer_ran_while_printing);

    QApplication::processEvents();
    EXPECT_TRUE(timer_ran) << "the held timer runs once the print is over";
    EXPECT_EQ(screen.presses, 0);
    EXPECT_EQ(screen.findChild<QLabel*>("printing_note"), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The page-change message of a sheet printer is the one thing that takes input
// during the print; the screen's timer still waits until the print is over.
TEST(PrintingScreen, PageChangeMessageTakesItsOkWhileTimersWait)
{
    widget_app();
    MainScreen screen;
    screen.show();
    QtUi ui;
    ui.set_parent(&screen);
    TestTerminal tt;
    Terminal t(tt.database.db(), TestTerminal::default_station(), {}, tt.clock, ui,
               ErrorLog(tt.database.path("quil.error.log"), tt.clock));
    bool timer_ran = false;
    QTimer::singleShot(5, &screen, [&] { timer_ran = true; });
    QString message;
    bool timer_ran_while_message = true;
    // Runs inside the message's own event loop, as the waiter's touch would.
    QMetaObject::invokeMethod(
        &screen,
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            message = box->text();
            QTest::qWait(30); // the timer is due and comes up meanwhile
            timer_ran_while_message = timer_ran;
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        },
        Qt::QueuedConnection);

    const QString printer = tt.database.path("sheet.prn");
    EXPECT_TRUE(send_print_job(t, {"X", "0x030", "Y"}, "zarnadisyon.txt", "file:" + printer, PendingError::Check,
                               SendMode::Paced));

    EXPECT_EQ(message, " ONCE YAZICIYA YENI KAGIT TAKINIZ SONRA OK TUSUNA BASINIZ ");
    EXPECT_FALSE(timer_ran_while_message);
    EXPECT_EQ(file_bytes(printer), "X\r\n0x030\r\nY\r\n");
    QApplication::processEvents();
    EXPECT_TRUE(timer_ran);
}
