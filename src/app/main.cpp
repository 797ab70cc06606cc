#include "app/startup.h"
#include "core/clock.h"
#include "core/command_line.h"
#include "core/error_log.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdlib>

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

// The terminal takes no arguments but --help and --version. Anything else ends
// this start with the usage before the single-instance step could end a running
// terminal.
void parse_arguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Waiter terminal. Reads POS.INI from the working folder and quil.conf (QUIL_CONF,\n"
                       "else beside the program, else /etc/quil/quil.conf). QUIL_FULL_SCREEN=1 shows the\n"
                       "screens over the whole display (kiosk stations). Errors go to the error log:\n"
                       "%1, or standard error under the kiosk unit.")
            .arg(quil::ErrorLog::place_text()));
    const QString usage = QStringLiteral("quil [--help] [--version]");
    quil::parse_command_line(parser, arguments, usage);
    if (!parser.positionalArguments().isEmpty())
        std::exit(
            quil::usage_error(usage, QStringLiteral("unexpected argument ") + parser.positionalArguments().first()));
}

} // namespace

int main(int argc, char* argv[])
{
    parse_arguments(argc, argv);
    // Without a display the start-up messages still reach standard error instead of
    // the platform plugin aborting first.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TerminalApplication app(argc, argv);
    return quil::run_terminal(app);
}
