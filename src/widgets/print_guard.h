#pragma once

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class QWidget;

namespace quil {

// Holds the application still while a print runs on the user-interface thread:
// paint and window events pass, input and close requests are dropped (a touch
// on a printing screen does nothing, now or later), and timer events are held
// back and delivered once the print is over, so that no handler starts inside
// the print. A dialog the print opens (the page-change message) takes input.
class PrintGuard : public QObject {
public:
    PrintGuard();
    ~PrintGuard() override;

    // The dialog that takes input meanwhile; null for none.
    void allow_input_to(QWidget* dialog) { dialog_ = dialog; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool for_dialog(QObject* receiver) const;

    QPointer<QWidget> dialog_;
    std::vector<std::pair<QPointer<QObject>, int>> held_timers_;
};

} // namespace quil
