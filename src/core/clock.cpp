#include "core/clock.h"

#include <thread>

namespace quil {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

void SystemClock::pause(std::chrono::microseconds duration)
{
    // sleep_until on steady_clock is immune to wall-clock jumps (midnight, NTP).
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + duration);
}

} // namespace quil
