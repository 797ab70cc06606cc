#pragma once

#include "payment/amount_entry.h"

#include <QDialog>

class QLabel;

namespace quil {

class KeypadPanel;
class Terminal;

// The amount-entry screen: caption, display pnlSonuc and keypad.
class indt_frm final : public QDialog {
    Q_OBJECT

public:
    explicit indt_frm(Terminal& t, QWidget* parent = nullptr);

    // Shows the screen modally and returns its answer (nothing: "Vazgeç").
    std::optional<QString> run();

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
    QLabel* where_;
    QLabel* display_;
    KeypadPanel* keypad_;
};

} // namespace quil
