#include "core/notices.h"

namespace quil {

void Notices::touch_failed(const QString& sentence)
{
    touch_failure_ = sentence;
    touch_failure_mark_ = ++marks_;
    changed();
}

void Notices::touch_succeeded(quint64 started)
{
    if (touch_failure_.isEmpty() || touch_failure_mark_ > started)
        return;
    touch_failure_.clear();
    changed();
}

void Notices::printer_failed(const QString& printer, const QString& name)
{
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

QStringList Notices::sentences() const
{
    QStringList all;
    if (!touch_failure_.isEmpty())
        all << touch_failure_;
    for (const QString& sentence : printers_)
        if (!all.contains(sentence))
            all << sentence;
    return all;
}

int Notices::listen(Listener listener)
{
    listeners_.insert(next_listener_, std::move(listener));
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

QString printer_failed_sentence(const QString& name) { return QStringLiteral("%1 yazıcısı yazdırmadı.").arg(name); }

} // namespace quil
