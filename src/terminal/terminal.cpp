#include "terminal/terminal.h"

#include "core/error.h"

#include <optional>

namespace quil {

bool Terminal::handle(const std::function<void()>& handler, OutageNotice notice, const QString& not_done)
{
    const quint64 started = ui.notices.touch_started();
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
            ui.notices.set_out_of_reach(true);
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
        ui.notices.set_out_of_reach(false);
    }
    // The grid refresh and the load runs are nobody's touch: they neither leave a
    // notice nor clear one.
    if (notice == OutageNotice::Message) {
        if (done)
            ui.notices.touch_succeeded(started);
        else
            ui.notices.touch_failed(not_done);
    }
    return done;
}

} // namespace quil
