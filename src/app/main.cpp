#include "app/startup.h"
#include "core/clock.h"
#include "core/error_log.h"

#include <QApplication>

namespace {

// Last line of defence: an exception that escaped a handler's guard is logged
// here instead of ending the program inside the event loop.
class TerminalApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        const bool ok = quil::guard(silent_log(), [&] { handled = QApplication::notify(receiver, event); });
        return ok && handled;
    }

private:
    static const quil::ErrorLog& silent_log()
    {
        static const quil::SystemClock clock;
        static const quil::ErrorLog log(quil::ErrorLog::default_path(), clock);
        return log;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Without a display the start-up messages still reach standard error instead of
    // the platform plugin aborting first.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TerminalApplication app(argc, argv);
    return quil::run_terminal(app);
}
