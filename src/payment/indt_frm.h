#pragma once

#include "payment/amount_entry.h"

#include <QDialog>

class QLabel;

namespace quil {

class KeypadPanel;
class Terminal;

// The amount-entry screen: caption, display pnlSonuc and keypad. The caller sets
// t.indt_mode, shows it modally and reads t.indt_value afterwards.
class indt_frm : public QDialog {
    Q_OBJECT

public:
    explicit indt_frm(Terminal& t, QWidget* parent = nullptr);

    AmountEntry& entry() { return entry_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window counts as "Vazgeç".
    void reject() override;

private:
    void handle(const std::function<void()>& work);

    Terminal& t_;
    AmountEntry entry_;
    QLabel* caption_;
    QLabel* display_;
    KeypadPanel* keypad_;
};

} // namespace quil
