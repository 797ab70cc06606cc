#pragma once

#include "prompt/code_prompt.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace quil {

class KeypadPanel;
class Terminal;

// The code and quantity prompt on screen: caption, display PnlSonuc and keypad.
class sifresor_frm : public QDialog {
    Q_OBJECT

public:
    explicit sifresor_frm(Terminal& t, QWidget* parent = nullptr);

    // Shows the prompt in `mode` modally and returns its answer (nothing: cancelled).
    std::optional<QString> run(PromptMode mode);
    // The show step alone (run does it before the modal loop).
    void prepare(PromptMode mode);

    CodePrompt& prompt() { return prompt_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void handle(const std::function<void()>& work);
    void show_mode();
    void show_display();

    Terminal& t_;
    CodePrompt prompt_;
    QLabel* caption_;
    QLabel* where_;
    QLineEdit* display_;
    KeypadPanel* keypad_;
};

} // namespace quil
