#include "terminal/terminal.h"

#include "core/error.h"

#include <optional>

namespace quil {

bool Terminal::handle(const std::function<void()>& handler, OutageNotice notice)
{
    std::optional<QString> lost;
    ++touch.depth;
    const bool done = guard(log, [&] {
        try {
            handler();
        } catch (const ConnectionLost& e) {
            lost = e.message();
        }
    });
    if (--touch.depth == 0)
        touch.halls.clear();
    if (lost) {
        if (!out_of_reach_) {
            out_of_reach_ = true;
            outage_.start();
            log.append(*lost);
        }
        // The grid refresh keeps running: it is what finds the server back.
        refresh_timer_on = true;
        if (notice == OutageNotice::Message)
            ui.message(kServerOutOfReachText);
        return false;
    }
    if (out_of_reach_ && db.reachable()) {
        out_of_reach_ = false;
        log.append(QStringLiteral("The database server answers again, after %1 s").arg(outage_.elapsed() / 1000));
    }
    return done;
}

} // namespace quil
