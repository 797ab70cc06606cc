#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>

namespace quil {

// Current date and time and monotonic pauses. Tests use FixedClock (tests/support).
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Waits on a clock that does not jump (print pacing).
    virtual void pause(std::chrono::microseconds duration) = 0;

    // The station's short date (dd.MM.yyyy) and long time (HH:mm:ss) texts.
    QString date_text() const { return now().toString(QStringLiteral("dd.MM.yyyy")); }
    QString time_text() const { return now().toString(QStringLiteral("HH:mm:ss")); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    void pause(std::chrono::microseconds duration) override;
};

} // namespace quil
