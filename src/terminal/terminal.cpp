#include "terminal/terminal.h"

#include "core/error.h"
#include "terminal/book_replay.h"

#include <QDateTime>
#include <optional>

namespace quil {

namespace {

// The menu as last read is read again at most this often while the server answers.
constexpr qint64 kMenuAgeMs = 60000;

} // namespace

void Terminal::start_outage_orders(std::unique_ptr<OrderBook> order_book)
{
    book = std::move(order_book);
    read_menu_when_due();
    if (!out_of_reach_)
        write_book();
    ui.notices.set_orders_waiting(book->size());
}

void Terminal::require_server() const
{
    if (offline())
        throw ConnectionLost(kServerOutOfReachText);
}

bool Terminal::handle(const std::function<void()>& handler, OutageNotice notice, const QString& not_done)
{
    if (touch.depth == 0 && offline())
        try_server_again();
    const quint64 started = ui.notices.touch_started();
    const quint64 statements_before = db.statement_count();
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
        lose_server(*lost);
        if (notice == OutageNotice::Message)
            ui.message(kServerOutOfReachText);
        return false;
    }
    if (touch.depth == 0) {
        // Only a touch that reached the server tells that it answers: one that took
        // an order into the book did not ask it.
        if (out_of_reach_ && db.reachable() && db.statement_count() > statements_before)
            server_answers();
        else if (!out_of_reach_)
            read_menu_when_due();
        if (book)
            ui.notices.set_orders_waiting(book->size());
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

void Terminal::lose_server(const QString& why)
{
    // The grid refresh keeps running: it is what finds the server back.
    refresh_timer_on = true;
    // Taking orders offline, the terminal asks the server only when it can write the
    // book before anything else: a touch that needs the server is refused at once.
    db.hold(book != nullptr);
    if (out_of_reach_)
        return;
    out_of_reach_ = true;
    outage_.start();
    since_try_.start();
    if (book)
        ui.notices.set_grid_read_at(grid.read_at); // the grid stays as it was read then
    log.append(why);
    ui.notices.set_out_of_reach(true);
}

void Terminal::try_server_again()
{
    if (since_try_.isValid() && since_try_.elapsed() < try_again_ms)
        return;
    since_try_.start();
    db.hold(false);
    try {
        db.first(QStringLiteral("SELECT 1 AS n"));
    } catch (const ConnectionLost&) {
        db.hold(true);
        return;
    } catch (const Error& e) {
        db.hold(true);
        log.append(e.message());
        return;
    }
    server_answers();
}

void Terminal::server_answers()
{
    out_of_reach_ = false;
    log.append(QStringLiteral("The database server answers again, after %1 s").arg(outage_.elapsed() / 1000));
    ui.notices.set_out_of_reach(false);
    ui.notices.set_grid_read_at(QString());
    write_book();
    read_menu_when_due();
}

void Terminal::write_book()
{
    if (!book)
        return;
    try {
        const ReplayReport report = replay_book(*this, *book);
        if (report.written + report.already > 0)
            log.append(QStringLiteral("Order book: %1 actions written, %2 found written before")
                           .arg(report.written)
                           .arg(report.already));
        ui.notices.set_book_problems(report.problems);
    } catch (const ConnectionLost& e) {
        lose_server(e.message());
    } catch (const Error& e) {
        log.append(QStringLiteral("Order book: ") + e.message());
    }
}

void Terminal::read_menu_when_due()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!book || (!menu.empty() && now - menu.read_at_ms() < kMenuAgeMs))
        return;
    try {
        menu.keep(db.batch(MenuSnapshot::statements()), now);
    } catch (const ConnectionLost& e) {
        lose_server(e.message());
    } catch (const Error& e) {
        log.append(QStringLiteral("The menu could not be read for orders taken offline: ") + e.message());
    }
}

} // namespace quil
