/*
 * Keeps the notice state and calls every listener after each real change. Touch failures and book
 * problems take a mark from one shared counter, and touch_succeeded clears only those whose mark
 * is at or below the mark its touch started with. Printer notices are keyed by path and removed
 * when that printer prints again.
 */
#include "core/notices.h"

namespace quil {

void Notices::touch_failed(const QString& sentence)
{
    touch_failure_ = sentence;
    // The new mark is above any start mark already handed out: a touch started at 3 sees this
    // failure at 4 and does not clear it.
    touch_failure_mark_ = ++marks_;
    changed();
}

void Notices::touch_succeeded(quint64 started)
{
    const bool failure_seen = !touch_failure_.isEmpty() && touch_failure_mark_ <= started;
    const bool problems_seen = !book_problems_.isEmpty() && book_problems_mark_ <= started;
    if (failure_seen)
        touch_failure_.clear();
    if (problems_seen)
        book_problems_.clear();
    if (failure_seen || problems_seen)
        changed();
}

void Notices::printer_failed(const QString& printer, const QString& name)
{
    // A blank station name falls back to the path; repeating the same failure is no change, so
    // listeners are not called again.
    const QString sentence = printer_failed_sentence(name.trimmed().isEmpty() ? printer : name.trimmed());
    if (printers_.value(printer) == sentence)
        return;
    printers_.insert(printer, sentence);
    changed();
}

void Notices::printer_printed(const QString& printer)
{
    if (printers_.remove(printer) > 0)
        changed();
}

void Notices::set_out_of_reach(bool out_of_reach)
{
    if (out_of_reach_ == out_of_reach)
        return;
    out_of_reach_ = out_of_reach;
    changed();
}

void Notices::set_orders_waiting(int count)
{
    if (orders_waiting_ == count)
        return;
    orders_waiting_ = count;
    changed();
}

void Notices::set_grid_read_at(const QString& time)
{
    if (grid_read_at_ == time)
        return;
    grid_read_at_ = time;
    changed();
}

void Notices::set_book_problems(const QStringList& sentences)
{
    // Empty over empty is no change; any other call, even the same non-empty list, takes a new
    // mark and notifies.
    if (book_problems_.isEmpty() && sentences.isEmpty())
        return;
    book_problems_ = sentences;
    book_problems_mark_ = ++marks_;
    changed();
}

QStringList Notices::sentences() const
{
    QStringList all;
    if (!touch_failure_.isEmpty())
        all << touch_failure_;
    if (!grid_read_at_.isEmpty())
        all << QStringLiteral("Masalar saat %1 itibarıyla gösteriliyor.").arg(grid_read_at_);
    if (orders_waiting_ > 0)
        all << orders_waiting_sentence(orders_waiting_);
    // Book problems are all shown, but a printer sentence already in the list is skipped, so two
    // printers with the same name give one sentence.
    all << book_problems_;
    for (const QString& sentence : printers_)
        if (!all.contains(sentence))
            all << sentence;
    return all;
}

int Notices::listen(Listener listener)
{
    listeners_.insert(next_listener_, std::move(listener));
    // Ids start at 0 and are never reused, so forgetting an old id cannot remove a newer listener.
    return next_listener_++;
}

void Notices::forget(int id) { listeners_.remove(id); }

void Notices::changed()
{
    // A listener may forget itself while it is called.
    const QMap<int, Listener> listeners = listeners_;
    for (const Listener& listener : listeners)
        listener();
}

QString orders_waiting_sentence(int count) { return QStringLiteral("%1 sipariş bu terminalde bekliyor.").arg(count); }

QString printer_failed_sentence(const QString& name) { return QStringLiteral("%1 yazıcısı yazdırmadı.").arg(name); }

} // namespace quil
