#pragma once

#include <QString>

class QCommandLineParser;
class QCoreApplication;

namespace quil {

// Exit status of a tool called with wrong arguments.
inline constexpr int kUsageError = 2;

// Parses the tool's arguments with --help and --version (the project version)
// added. Help and version are printed and end the process with status 0; an
// unknown option ends it with the message, the usage line and kUsageError.
void parse_command_line(QCommandLineParser& parser, const QCoreApplication& app, const QString& usage);

// Prints "<tool>: <message>" (when given) and the usage line to standard error;
// returns kUsageError for the caller to exit with.
int usage_error(const QString& usage, const QString& message = {});

} // namespace quil
