#include "core/command_line.h"

#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>

namespace quil {

namespace {

QByteArray program_name(const QString& usage) { return usage.section(' ', 0, 0).toLocal8Bit(); }

} // namespace

QString program_version() { return QStringLiteral(QUIL_VERSION); }

void parse_command_line(QCommandLineParser& parser, const QStringList& arguments, const QString& usage)
{
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(arguments))
        std::exit(usage_error(usage, parser.errorText()));
    if (parser.isSet(version)) {
        std::printf("%s %s\n", program_name(usage).constData(), QUIL_VERSION);
        std::exit(0);
    }
    // Qt's help option brings --help-all (Qt's own options too, which these programs
    // do not take): it shows the same help.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Qt's own first line names the program by the path it was started with.
        const QString options = parser.helpText().section('\n', 1);
        std::printf("usage: %s\n%s", usage.toLocal8Bit().constData(), options.toLocal8Bit().constData());
        std::exit(0);
    }
}

int usage_error(const QString& usage, const QString& message)
{
    if (!message.isEmpty())
        std::fprintf(stderr, "%s: %s\n", program_name(usage).constData(), message.toLocal8Bit().constData());
    std::fprintf(stderr, "usage: %s\n", usage.toLocal8Bit().constData());
    return kUsageError;
}

} // namespace quil
