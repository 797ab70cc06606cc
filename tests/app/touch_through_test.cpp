// A double tap whose first tap opens a screen: the second tap belongs to the
// screen under it and types nothing on the new one.
#include "app/anamenu_frm.h"
#include "prompt/sifresor_frm.h"
#include "screen_driver.h"
#include "test_terminal.h"
#include "widget_app.h"
#include "widgets/grid_view.h"
#include "widgets/qt_ui.h"
#include "widgets/touch_through_guard.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <gtest/gtest.h>
#include <optional>

using namespace quil;
using namespace quil::test;

namespace {

// A tap on `widget` (at its centre unless `point` says where) at `when`
// (milliseconds), pressed and released, as the window system delivers it.
void tap(QWidget* widget, quint64 when, std::optional<QPointF> point = std::nullopt)
{
    const QPointF at = point.value_or(widget->rect().center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(when);
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace

TEST(TouchThrough, ATapOfTheGestureThatOpenedAScreenTypesNothingOnIt)
{
    widget_app();
    const TouchThroughGuard guard;
    const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    TestTerminal tt;
    QWidget grid;
    auto* table = new QPushButton(QStringLiteral("4"), &grid);
    grid.show();
    sifresor_frm prompt(tt.t());
    QMessageBox box;
    set_up_message_box(box, QStringLiteral("Hatalı Garson Kodu !!!"), QStringLiteral("D İ K K A T . . ."),
                       Ui::Icon::Warning);
    int box_closed = 0;
    QObject::connect(&box, &QMessageBox::finished, [&] { ++box_closed; });

    struct Case {
        const char* what;
        QWidget* screen;
        QAbstractButton* under_the_finger;
        std::function<int()> taken; // what the screen took of the taps
    };
    auto* key = control<QPushButton>(prompt, "key_1");
    auto* display = control<QLineEdit>(prompt, "PnlSonuc");
    const Case cases[] = {
        {"code prompt", &prompt, key, [&] { return int(display->text().count('1')); }},
        {"message box", &box, box.button(QMessageBox::Ok), [&] { return box_closed; }},
    };
    quint64 now = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.prepare(PromptMode::WaiterCode);
        box_closed = 0;
        tap(table, now); // the first tap opens the screen
        c.screen->show();
        tap(c.under_the_finger, now + interval / 2); // the second lands on the new screen
        EXPECT_EQ(c.taken(), 0);
        EXPECT_TRUE(c.screen->isVisible());

        tap(c.under_the_finger, now + interval + 1); // a tap of its own
        EXPECT_EQ(c.taken(), 1);
        if (c.screen->isVisible()) { // and every one after it, however quick
            tap(c.under_the_finger, now + interval + 40);
            EXPECT_EQ(c.taken(), 2);
        }
        c.screen->hide();
        now += 10 * interval;
    }
}

// The walk of the report: a double tap on a free table, then the waiter's four
// digits. The code prompt shows the four digits only.
TEST(TouchThrough, DoubleTapOnAFreeTableTypesNothingOnTheCodePrompt)
{
    widget_app();
    const TouchThroughGuard guard;
    const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    TestTerminal tt;
    tt.sql("INSERT INTO Q_Admin (hall_name, takeaway, kuversor) VALUES ('Salon', 0, 0)");
    for (int masa = 1; masa <= 6; ++masa)
        tt.sql("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter) VALUES ('Salon', ?, ?, '')",
               {QString::number(masa), masa});
    anamenu_frm main_screen(tt.t());
    main_screen.show_for(QStringLiteral("Salon"));
    show_on_display(main_screen, QSize(800, 600));
    sifresor_frm prompt(tt.t());
    auto* key = control<QPushButton>(prompt, "key_1");
    const quint64 first_tap = 5000;
    QString typed;
    tt.ui.on_prompt = [&](PromptMode mode) {
        prompt.prepare(mode);
        prompt.show();
        tap(key, first_tap + interval / 2); // the double tap's second touch, under the finger
        for (quint64 digit = 1; digit <= 4; ++digit)
            tap(key, first_tap + interval * (1 + digit));
        typed = control<QLineEdit>(prompt, "PnlSonuc")->text();
        prompt.hide();
    };
    GridView* grid = main_screen.grid();
    tap(grid->viewport(), first_tap, QPointF(grid->visualItemRect(grid->item(0, 0)).center()));

    EXPECT_EQ(tt.ui.prompts, std::vector<PromptMode>{PromptMode::WaiterCode});
    EXPECT_EQ(typed, "1111");
}
