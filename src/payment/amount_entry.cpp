/*
 * Keeps the state of the discount-percentage entry. show() resets the display and both flags. ok()
 * either refuses the parsed value with a task dialog or closes. cancel() puts back the resting
 * text and marks the entry cancelled. close() sets closed_ and fires on_close so the widget can
 * end its dialog, and answer() is read after that.
 */
#include "payment/amount_entry.h"

#include "core/numbers.h"
#include "terminal/terminal.h"

namespace quil {

AmountEntry::AmountEntry(Terminal& t) : t_(t), caption_(QStringLiteral("İndirim Tutarı"))
{
    // Forwards the display's change notice to the widget; nothing happens while on_value_changed
    // is unset.
    display_.on_changed = [this] {
        if (on_value_changed)
            on_value_changed();
    };
}

void AmountEntry::show()
{
    closed_ = false;
    cancelled_ = false;
    display_.set_text(kKeypadRest);
    caption_ = QStringLiteral("indirim Oranını Giriniz");
}

void AmountEntry::ok()
{
    // A text that is no number ends here with a conversion error; the screen stays.
    const double value = num::parse(display_.text());
    if (value < 0) {
        refuse(QStringLiteral("Oran 0 ve 0 dan Küçük Olamaz "));
        return;
    }
    // The range accepted is 0 up to but not including 100: "99.5" closes, "100" is refused and the
    // screen stays open.
    if (value >= 100) {
        refuse(QStringLiteral("Oran  100 ve 100 den Büyük Olamaz "));
        return;
    }
    close();
}

void AmountEntry::cancel()
{
    display_.set_text(kKeypadRest);
    cancelled_ = true;
    close();
}

std::optional<QString> AmountEntry::answer() const
{
    if (cancelled_)
        return std::nullopt;
    return display_.text();
}

void AmountEntry::refuse(const QString& instruction)
{
    t_.ui.task_dialog({kTaskTitle,
                       instruction,
                       QStringLiteral("İndirim Oranı Hatalı"),
                       QStringLiteral("İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek"),
                       {QStringLiteral("Tamam")}});
}

void AmountEntry::close()
{
    closed_ = true;
    if (on_close)
        on_close();
}

} // namespace quil
