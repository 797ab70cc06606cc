#pragma once

#include <QString>
#include <stdexcept>

namespace quil {

// Every failing statement, conversion or file step throws one of these.
// The screen handler guard (error_log.h) catches it and writes the log line.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The database connection broke or the server did not answer within the statement
// time limit. The transaction that was running is rolled back whole; the Database
// opens a new connection for the next statement.
class ConnectionLost : public Error {
public:
    using Error::Error;
};

// The server did not answer within the statement time limit. Such a statement is
// not tried again: that would double the wait.
class NoAnswer : public ConnectionLost {
public:
    using ConnectionLost::ConnectionLost;
};

// A text that should hold a number and does not.
class ConversionError : public Error {
public:
    using Error::Error;
};

// Printer and file output; the text is what the error log shows.
class OutputError : public Error {
public:
    using Error::Error;
};

} // namespace quil
