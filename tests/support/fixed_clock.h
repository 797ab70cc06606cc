#pragma once

#include "core/clock.h"

namespace quil::test {

// A clock that stands still unless told; pauses are recorded, never slept.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(12, 30, 0))) : now_(now) {}
    QDateTime now() const override { return now_; }
    void pause(std::chrono::microseconds duration) override
    {
        pauses.push_back(duration);
        now_ = now_.addMSecs(duration.count() / 1000);
    }
    void set(QDateTime now) { now_ = now; }

    std::vector<std::chrono::microseconds> pauses;

private:
    QDateTime now_;
};

} // namespace quil::test
