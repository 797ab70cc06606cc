#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quil {

class KeypadDisplay;
class Terminal;

// Opens and closes one serial port by name; every failure is silent.
using PortTouch = std::function<void(const QString& port)>;

// The halls offered at sign-in: every hall that is not a take-away point, in the
// database's order (poslar).
QStringList sign_in_halls(Terminal& t);

// A station waiter in POS.INI opens the main screen without a code.
bool sign_in_skips_code(const Terminal& t);

// "OK" of the sign-in screen (btnGirisClick). A waiter code opens the main
// screen (returns the waiter's user name) after the serial port of every hall has
// been opened and closed (a port name listed in quil.conf's [printers] stands for
// its path); any other code sets the display back to "0". An empty hall does nothing.
std::optional<QString> sign_in(Terminal& t, const QString& hall, KeypadDisplay& code, const PortTouch& touch);

// Opens and closes `port` at 9600 baud, 8 data bits, no parity, one stop bit, no
// flow control, DTR and RTS off. Nothing is reported when it fails.
void touch_serial_port(const QString& port);

} // namespace quil
