#pragma once

#include <QString>

namespace quil::test {

// A network printer on 127.0.0.1 that never accepts a connection: its listening
// socket's queue is full, so the kernel ignores every further connection
// attempt and the terminal's connect waits until it gives up.
class SilentPrinter {
public:
    SilentPrinter();
    ~SilentPrinter();
    SilentPrinter(const SilentPrinter&) = delete;
    SilentPrinter& operator=(const SilentPrinter&) = delete;

    // tcp://127.0.0.1:PORT
    QString address() const;

private:
    int listener_ = -1;
    int filler_ = -1; // the one connection the queue holds
    int port_ = 0;
};

} // namespace quil::test
