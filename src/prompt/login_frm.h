#pragma once

#include "core/keypad.h"
#include "prompt/login.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace quil {

class KeypadPanel;
class Terminal;

// The sign-in screen: the hall (edt1), the waiter code (sifre_ed) and its keypad.
class login_frm : public QDialog {
    Q_OBJECT

public:
    // Fills the hall list from the database.
    explicit login_frm(Terminal& t, PortTouch touch = touch_serial_port, QWidget* parent = nullptr);

    // Shows the screen until a waiter code is accepted; with a station waiter it
    // returns at once. Returns whether the main screen is to open.
    bool run();
    // The show step: the station's default hall in edt1.
    void prepare();
    // "OK": whether the code opens the main screen.
    bool btnGirisClick();

    QString hall() const;
    // Who signed in: the waiter of the accepted code, or the station waiter.
    const QString& waiter() const { return waiter_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    Terminal& t_;
    PortTouch touch_;
    QString waiter_;
    KeypadDisplay code_{KeypadKind::SignIn};
    QComboBox* edt1_;
    QLineEdit* sifre_ed_;
    KeypadPanel* keypad_;
};

} // namespace quil
