/*
 * Filters every widget event in the application to hold back presses that a newly shown window
 * would take from a touch begun before it showed. A Show event records the new window and the
 * press that came before it. Each press goes to drops_press, which decides and caches its answer
 * per timestamp. Moves and the release on the window in dropping_ then follow that decision until
 * the touch ends.
 */
#include "widgets/touch_through_guard.h"

#include <QApplication>
#include <QInputEvent>
#include <QStyleHints>
#include <QWidget>

namespace quil {

// The application object must already exist, since the filter is installed on it and removed from
// it again in the destructor.
TouchThroughGuard::TouchThroughGuard() { QCoreApplication::instance()->installEventFilter(this); }

TouchThroughGuard::~TouchThroughGuard() { QCoreApplication::instance()->removeEventFilter(this); }

bool TouchThroughGuard::eventFilter(QObject* receiver, QEvent* event)
{
    // Window-system events reach the widget under the finger after this; it is
    // the widgets' events that are looked at.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // A window shown before any press has been seen is not tracked at all.
        if (widget->isWindow() && last_press_ != 0) {
            opened_ = widget;
            opening_press_ = last_press_;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        return drops_press(widget->window(), static_cast<QInputEvent*>(event)->timestamp());
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        return dropping_ && widget->window() == dropping_;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (!dropping_ || widget->window() != dropping_)
            return false;
        // The release ends the dropped touch and is swallowed as well, so nothing under the finger
        // gets a click.
        dropping_.clear();
        return true;
    default:
        return false;
    }
}

bool TouchThroughGuard::drops_press(QWidget* window, quint64 timestamp)
{
    if (timestamp == 0) // a press that does not say when it came
        return false;
    // A press that propagates to parents reaches the filter again with the same timestamp; the
    // cached answer keeps all of them consistent.
    if (timestamp == last_press_)
        return last_dropped_;
    last_press_ = timestamp;
    last_dropped_ = false;
    // A press on some other window leaves opened_ armed for a later press.
    if (!opened_ || window != opened_)
        return false;
    const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Example: press at 1000 ms, window shown, interval 400: a press at 1250 is dropped (250 <
    // 400); a press at 1500 is kept and clears opened_.
    last_dropped_ = opening_press_ != 0 && timestamp - opening_press_ < interval;
    if (last_dropped_)
        dropping_ = window;
    else
        opened_.clear();
    return last_dropped_;
}

} // namespace quil
