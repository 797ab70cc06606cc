/*
 * Shared command-line handling for the tools: it adds help and version, ends the process itself on
 * help, version or a parse error, and prints usage errors to standard error.
 */
#include "tools/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace quil {

void parse_command_line(QCommandLineParser& parser, const QCoreApplication& app, const QString& usage)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(QUIL_VERSION));
    parser.addHelpOption();
    parser.addVersionOption();
    // A parse error, such as an unknown option, prints the message and the usage line, then exits
    // with kUsageError.
    if (!parser.parse(app.arguments()))
        std::exit(usage_error(usage, parser.errorText()));
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.isSet(QStringLiteral("help"))) {
        // Qt's own first line names the program by the path it was started with.
        const QString options = parser.helpText().section('\n', 1);
        std::printf("usage: %s\n%s", usage.toLocal8Bit().constData(), options.toLocal8Bit().constData());
        std::exit(0);
    }
}

int usage_error(const QString& usage, const QString& message)
{
    const QByteArray tool = QCoreApplication::applicationName().toLocal8Bit();
    if (!message.isEmpty())
        std::fprintf(stderr, "%s: %s\n", tool.constData(), message.toLocal8Bit().constData());
    std::fprintf(stderr, "usage: %s\n", usage.toLocal8Bit().constData());
    return kUsageError;
}

} // namespace quil
