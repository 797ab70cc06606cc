#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace quil {

// Exit status of a program called with wrong arguments.
inline constexpr int kUsageError = 2;

// The project version, as --version, the start-up and the package give it.
QString program_version();

// Parses a program's arguments (the first one names the program) with --help
// (and --help-all) and --version added, before the program does anything else.
// Help and version are printed and end the process with status 0; an unknown option ends it with the
// message, the usage line and kUsageError. The program is named by the usage's
// first word. Needs no application object.
void parse_command_line(QCommandLineParser& parser, const QStringList& arguments, const QString& usage);
inline void parse_command_line(QCommandLineParser& parser, const QCoreApplication& app, const QString& usage)
{
    parse_command_line(parser, app.arguments(), usage);
}

// Prints "<program>: <message>" (when given) and the usage line to standard error;
// returns kUsageError for the caller to exit with.
int usage_error(const QString& usage, const QString& message = {});

} // namespace quil
