#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace quil {

// A screen that opens takes no press that belongs to a touch begun before it was
// shown: the second tap of a double tap (or a tap queued while the handler that
// opened it ran) lands on whatever control the new screen has under the finger
// (a key of the code prompt, the "OK" of a message box). A press on a window
// shown since the last press is dropped, with the rest of its touch, while it
// comes within the double-click interval of the press before the window showed;
// the first press the window takes makes it an ordinary window. Installed on the
// application for the whole run; holds nothing else back.
class TouchThroughGuard : public QObject {
public:
    TouchThroughGuard();
    ~TouchThroughGuard() override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool drops_press(QWidget* window, quint64 timestamp);

    QPointer<QWidget> opened_;   // shown since the last press, and took no press yet
    quint64 opening_press_ = 0;  // when the press before it came (0: none)
    quint64 last_press_ = 0;     // the press last seen, and whether it was dropped
    bool last_dropped_ = false;  // (one press reaches each parent it passes to)
    QPointer<QWidget> dropping_; // the window whose touch is dropped until it ends
};

} // namespace quil
