#pragma once

class QApplication;

namespace quil {

class QtUi;
class Terminal;

// After a successful connection: creates every screen once, shows the sign-in screen
// modally, then runs the main loop with the main screen. Returns the exit code.
int run_session(QApplication& app, Terminal& t, QtUi& ui);

} // namespace quil
