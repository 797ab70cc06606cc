#pragma once

#include <QString>
#include <functional>

namespace quil {

class Clock;

// The application-wide error log: one line per error that reached a screen handler,
// "dd.MM.yyyy HH:mm:ss : message" (line breaks of the message folded into blanks),
// appended to a file readable by its owner only. Nothing is shown to the user.
class ErrorLog {
public:
    // An empty path writes the lines to standard error.
    ErrorLog(QString path, const Clock& clock);

    // One place per user, never beside the program: quil.error.log in the user's
    // state folder ($XDG_STATE_HOME/quil, else ~/.local/state/quil). Empty (standard
    // error, which the kiosk unit hands to the journal) when QUIL_ERROR_LOG=journal.
    static QString default_path();
    // Where default_path() writes, in words for --help and quil-db check.
    static QString place_text();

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
