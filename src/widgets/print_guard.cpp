/*
 * Filters every event of the application from construction to destruction. Only non-input events
 * and events for the allowed dialog get through, and timer events are held to be reposted at the
 * end.
 */
#include "widgets/print_guard.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quil {

PrintGuard::PrintGuard() { QCoreApplication::instance()->installEventFilter(this); }

PrintGuard::~PrintGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // The filter is removed first so that the reposted events pass. A timer whose receiver was
    // deleted is skipped, and each (receiver, id) pair is posted once.
    for (const auto& [receiver, timer_id] : held_timers_) {
        if (receiver)
            QCoreApplication::postEvent(receiver, new QTimerEvent(timer_id));
    }
}

bool PrintGuard::eventFilter(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer: {
        // Timer events are held even for the dialog.
        const std::pair<QPointer<QObject>, int> timer(receiver, static_cast<QTimerEvent*>(event)->timerId());
        if (std::find(held_timers_.begin(), held_timers_.end(), timer) == held_timers_.end())
            held_timers_.push_back(timer);
        return true;
    }
    case QEvent::Close:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return !for_dialog(receiver);
    default:
        return event->isInputEvent() && !for_dialog(receiver);
    }
}

bool PrintGuard::for_dialog(QObject* receiver) const
{
    if (!dialog_)
        return false;
    if (const auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window() == dialog_;
    if (const auto* window = qobject_cast<QWindow*>(receiver))
        return window == dialog_->windowHandle();
    return false;
}

} // namespace quil
