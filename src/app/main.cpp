#include "app/startup.h"
#include "core/clock.h"
#include "core/error_log.h"

#include <QApplication>
#include <cstdio>
#include <string_view>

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

// The terminal takes no arguments but these two; any other is ignored.
bool answered_command_line(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            std::printf("quil %s\n", QUIL_VERSION);
            return true;
        }
        if (argument == "--help" || argument == "-h") {
            std::printf("usage: quil [--help] [--version]\n"
                        "Waiter terminal. Reads POS.INI from the working folder and quil.conf (QUIL_CONF,\n"
                        "else beside the program, else /etc/quil/quil.conf). QUIL_FULL_SCREEN=1 shows the\n"
                        "screens over the whole display (kiosk stations).\n");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (answered_command_line(argc, argv))
        return 0;
    // Without a display the start-up messages still reach standard error instead of
    // the platform plugin aborting first.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TerminalApplication app(argc, argv);
    return quil::run_terminal(app);
}
