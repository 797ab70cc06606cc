/*
 * Turns a left-button drag on a list view's viewport into vertical scrolling that runs on after
 * release. The event filter keeps copies of the press, and of a double click that follows it,
 * instead of passing them on. A move beyond the drag distance throws the copies away and scrolls
 * by the finger's travel since the press, tracking its speed. A release without a drag replays the
 * copies to the view so taps still work. A release after a drag starts an eased animation from the
 * lifting speed.
 */
#include "widgets/drag_scrolling.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace quil {

namespace {

// How far the list runs on after the finger lifts: the distance it would cover at
// the lifting speed in this time, slowing down over twice that.
constexpr double kRunOnMs = 300;
// For example, a finger lifting at 1.5 px/ms runs the list on 450 px, eased over 600 ms.
constexpr int kRunOnDurationMs = 600;
// Slower than this the list stops where the finger left it.
constexpr double kLeastSpeed = 0.2;

std::unique_ptr<QMouseEvent> copy_of(const QMouseEvent& event)
{
    auto copy =
        std::make_unique<QMouseEvent>(event.type(), event.position(), event.scenePosition(), event.globalPosition(),
                                      event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
    // The copy keeps the original timestamp, so the replayed event carries the time it first
    // happened rather than the time of the replay.
    copy->setTimestamp(event.timestamp());
    return copy;
}

} // namespace

DragScrolling::DragScrolling(QAbstractItemView* view) : QObject(view), view_(view)
{
    view->viewport()->installEventFilter(this);
    run_on_.setEasingCurve(QEasingCurve::OutCubic);
    run_on_.setDuration(kRunOnDurationMs);
    connect(&run_on_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { scroll_to(value.toInt()); });
    clock_.start();
}

bool DragScrolling::eventFilter(QObject* watched, QEvent* event)
{
    // While held events are being replayed they go straight to the view; without this guard they
    // would be held again.
    if (watched != view_->viewport() || replaying_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return pressed(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return moved(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return released(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool DragScrolling::pressed(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        run_on_.stop();
        held_.clear();
        dragging_ = false;
        press_at_ = event->position().toPoint();
        value_at_press_ = view_->verticalScrollBar()->value();
        last_y_ = press_at_.y();
        last_ms_ = clock_.elapsed();
        speed_ = 0;
    } else if (held_.empty()) {
        return false; // a double click whose press went through already
    }
    held_.push_back(copy_of(*event));
    return true;
}

bool DragScrolling::moved(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || (held_.empty() && !dragging_))
        return false;
    const QPoint at = event->position().toPoint();
    if (!dragging_) {
        // Below the drag distance the move is swallowed but the held press is kept, so the gesture
        // can still turn out to be a tap.
        if ((at - press_at_).manhattanLength() < QApplication::startDragDistance())
            return true;
        dragging_ = true;
        held_.clear(); // the list never gets this touch
    }
    // Scrolls relative to the press. For example, pressed at y 200 with the bar at 50 and the
    // finger now at y 150, the bar goes to 100.
    scroll_to(value_at_press_ - (at.y() - press_at_.y()));
    const qint64 now = clock_.elapsed();
    // With no time elapsed since the last move, the previous speed stays, which avoids a division
    // by zero.
    if (now > last_ms_)
        speed_ = double(at.y() - last_y_) / double(now - last_ms_);
    last_y_ = at.y();
    last_ms_ = now;
    return true;
}

bool DragScrolling::released(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (dragging_) {
        dragging_ = false;
        run_on();
        return true;
    }
    if (held_.empty())
        return false;
    // A tap: the list gets it as it came, press first, the release after it.
    replaying_ = true;
    for (const auto& held : held_)
        QApplication::sendEvent(view_->viewport(), held.get());
    replaying_ = false;
    held_.clear();
    // Returning false lets the real release continue to the view after the replayed press.
    return false;
}

void DragScrolling::scroll_to(int value)
{
    QScrollBar* bar = view_->verticalScrollBar();
    // Clamping keeps drags and the run-on animation inside the bar's range.
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void DragScrolling::run_on()
{
    if (std::abs(speed_) < kLeastSpeed)
        return;
    const int from = view_->verticalScrollBar()->value();
    run_on_.setStartValue(from);
    // A positive speed means the finger moved down, so the value decreases. For example, at 1.5
    // px/ms the end value is the start minus 450.
    run_on_.setEndValue(from - int(speed_ * kRunOnMs));
    run_on_.start();
}

} // namespace quil
