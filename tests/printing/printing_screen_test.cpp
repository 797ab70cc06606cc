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

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

// A main screen that asks for its next repaint whenever it has painted, and notes
// what reached it and what it showed during a print (while the busy cursor is up:
// nothing else here sets it). `on_first_print_paint` runs at the first such paint.
class MainScreen : public QWidget {
public:
    int paints = 0;
    int print_paints = 0;
    int presses = 0;
    bool showed_printing = false;
    std::chrono::steady_clock::time_point last_print_paint;
    std::function<void()> on_first_print_paint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        const QCursor* cursor = QApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor) {
            last_print_paint = std::chrono::steady_clock::now();
            const auto* note = findChild<QLabel*>("printing_note");
            showed_printing = showed_printing || (note && note->isVisible() && note->text() == "Yazdırılıyor...");
            if (print_paints++ == 0 && on_first_print_paint)
                on_first_print_paint();
        }
        update();
    }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// The screen's Ui, counting the rounds of a print's wait.
class CountingUi : public QtUi {
public:
    int rounds = 0;
    void keep_painting() override
    {
        ++rounds;
        QtUi::keep_painting();
    }
};

// Runs `answer` inside the event loop of each message box that shows, as the
// waiter's touch would, however long the print took to get there.
class MessageAnswerer : public QObject {
public:
    explicit MessageAnswerer(std::function<void(QMessageBox&)> answer) : answer_(std::move(answer))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(receiver); box && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                box, [this, box] { answer_(*box); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QMessageBox&)> answer_;
};

} // namespace

// While a kitchen ticket waits for a printer that never answers, the screen keeps
// painting and says it prints, a touch does nothing (then or later), and the
// screen's own timer waits until the print is over. The checks count events of the
// wait and hold its measured length against the rounds, so a busy machine passes
// them as an idle one does.
TEST(PrintingScreen, WaitForASilentPrinterPaintsButTakesNoTouchAndRunsNoTimer)
{
    using Clock = std::chrono::steady_clock;
    widget_app();
    SilentPrinter printer;
    MainScreen screen;
    screen.resize(640, 480);
    screen.show();
    CountingUi ui;
    ui.set_parent(&screen);
    Settings settings;
    settings.printer_timeout = 1;
    TestTerminal tt(TestTerminal::default_station(), settings);
    Terminal t(tt.database.db(), TestTerminal::default_station(), settings, tt.clock, ui,
               ErrorLog(tt.database.path("quil.error.log"), tt.clock));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.paints > 0; }));
    bool timer_ran = false;
    const auto timer_due = Clock::now() + std::chrono::milliseconds(50);
    QTimer::singleShot(50, &screen, [&] { timer_ran = true; });
    // The touch reaches the event queue as the window system's do, once the wait is under way.
    screen.on_first_print_paint = [&] {
        const QPointF at(20, 20);
        QCoreApplication::postEvent(
            &screen, new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            &screen, new QMouseEvent(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };

    const auto started = Clock::now();
    const bool printed = send_print_job(t, {"KOFTE"}, "siparis.txt", printer.address(), SendMode::Plain);
    const auto waited = Clock::now() - started;
    const bool timer_ran_while_printing = timer_ran;

    EXPECT_FALSE(printed);
    EXPECT_GE(waited, std::chrono::seconds(settings.printer_timeout));
    // The wait comes back to the screen at least every 50 ms (its repaint interval is
    // 15 ms) over the length the wait measured, and at least one round in three paints
    // (Qt paints a window at most every second round).
    EXPECT_GE(ui.rounds, waited / std::chrono::milliseconds(50));
    EXPECT_GE(3 * screen.print_paints, ui.rounds);
    // A paint after the first means the touch, queued before it, reached the screen
    // while the print waited.
    EXPECT_GE(screen.print_paints, 2);
    EXPECT_TRUE(screen.showed_printing);
    // The wait handled events after the timer was due and still held it.
    EXPECT_GE(screen.last_print_paint, timer_due);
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
    MessageAnswerer waiter([&](QMessageBox& box) {
        message = box.text();
        QTest::qWait(30); // the timer is due and comes up meanwhile
        timer_ran_while_message = timer_ran;
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });

    const QString printer = tt.database.path("sheet.prn");
    EXPECT_TRUE(send_print_job(t, {"X", "0x030", "Y"}, "zarnadisyon.txt", "file:" + printer, SendMode::Paced));

    EXPECT_EQ(message, " ONCE YAZICIYA YENI KAGIT TAKINIZ SONRA OK TUSUNA BASINIZ ");
    EXPECT_FALSE(timer_ran_while_message);
    EXPECT_EQ(file_bytes(printer), "X\r\n0x030\r\nY\r\n");
    QApplication::processEvents();
    EXPECT_TRUE(timer_ran);
}
