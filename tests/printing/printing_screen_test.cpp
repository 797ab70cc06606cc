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

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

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

// The screen's Ui, noting for each round of a print's wait whether the screen painted
// in it, and the time the wait spent waiting between its rounds: the screen's own
// work in a round, which a busy machine slows, is left out.
class CountingUi : public QtUi {
public:
    explicit CountingUi(const MainScreen& screen) : screen_(screen) {}

    std::vector<bool> painted; // one per round
    std::chrono::steady_clock::duration waiting{};

    void keep_painting() override
    {
        const auto begins = std::chrono::steady_clock::now();
        if (!painted.empty())
            waiting += begins - round_ended_;
        const int paints_before = screen_.print_paints;
        QtUi::keep_painting();
        painted.push_back(screen_.print_paints > paints_before);
        round_ended_ = std::chrono::steady_clock::now();
    }

private:
    const MainScreen& screen_;
    std::chrono::steady_clock::time_point round_ended_;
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
// screen's own timer waits until the print is over. The checks count paints: in the
// rounds of the wait, and against the time the wait spent waiting between them,
// never against the wait's whole length, which a busy machine stretches by painting
// slowly; so it passes them as an idle one does.
TEST(PrintingScreen, WaitForASilentPrinterPaintsButTakesNoTouchAndRunsNoTimer)
{
    using Clock = std::chrono::steady_clock;
    widget_app();
    SilentPrinter printer;
    MainScreen screen;
    screen.resize(640, 480);
    screen.show();
    CountingUi ui(screen);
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
    // The screen paints all through the wait: never three rounds of it in a row without
    // a paint, from the first round to the last (Qt paints a window at most every second
    // round), and at least once in every 100 ms the wait spent waiting between its
    // rounds (a round waits 15 ms: a paint every 30 ms or so).
    int unpainted = 0;
    int most_unpainted = 0;
    for (const bool painted : ui.painted) {
        unpainted = painted ? 0 : unpainted + 1;
        most_unpainted = std::max(most_unpainted, unpainted);
    }
    EXPECT_LE(most_unpainted, 2) << "rounds in a row without a paint, of " << ui.painted.size();
    EXPECT_GE(screen.print_paints, ui.waiting / std::chrono::milliseconds(100));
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
