#pragma once

class QApplication;

namespace quil {

// The terminal's start, in order: title, single instance, splash, configuration and
// connection, screens, sign-in; then the main loop. Returns the process exit code.
int run_terminal(QApplication& app);

} // namespace quil
