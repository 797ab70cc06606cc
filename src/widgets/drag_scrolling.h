#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QVariantAnimation>

#include <memory>
#include <vector>

class QAbstractItemView;
class QMouseEvent;

namespace quil {

// Scrolls a list (or the table grid) under a dragging finger and lets it run on a
// little, slowing down, after the finger lifts. A press is held back until the
// finger lifts or moves: a drag never reaches the list (no row is touched), a tap
// reaches it whole, press and release, and so does a double tap, whose second
// press carries the double click the list reacts to.
class DragScrolling : public QObject {
public:
    explicit DragScrolling(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressed(QMouseEvent* event);
    bool moved(QMouseEvent* event);
    bool released(QMouseEvent* event);
    void scroll_to(int value);
    void run_on();

    QAbstractItemView* view_;
    std::vector<std::unique_ptr<QMouseEvent>> held_; // the press (and double click) not yet delivered
    bool replaying_ = false;
    bool dragging_ = false;
    QPoint press_at_;
    int value_at_press_ = 0;
    // Where the finger was last and when, for the speed it lifts at.
    int last_y_ = 0;
    qint64 last_ms_ = 0;
    double speed_ = 0; // pixels per millisecond, positive when the finger moves down
    QElapsedTimer clock_;
    QVariantAnimation run_on_;
};

} // namespace quil
