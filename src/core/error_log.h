#pragma once

#include <QString>
#include <functional>

namespace quil {

class Clock;

// The application-wide error log: one line per error that reached a screen handler,
// "dd.MM.yyyy HH:mm:ss : message", appended to a file named like the executable
// with the extension ".error.log". Nothing is shown to the user.
class ErrorLog {
public:
    ErrorLog(QString path, const Clock& clock);

    // Beside the executable; the user's state folder when that one is not writable.
    static QString default_path();

    void append(const QString& message) const;
    const QString& path() const { return path_; }

private:
    QString path_;
    const Clock& clock_;
};

// Runs one screen handler: any exception it throws is appended to the log and
// swallowed, so that none crosses the Qt event loop. Returns false when it failed.
bool guard(const ErrorLog& log, const std::function<void()>& handler);

} // namespace quil
