#include "payment/amount_entry.h"

#include "core/numbers.h"
#include "terminal/terminal.h"

namespace quil {

AmountEntry::AmountEntry(Terminal& t) : t_(t), caption_(QStringLiteral("İndirim Tutarı"))
{
    display_.on_changed = [this] {
        t_.indt_value = display_.text();
        if (on_value_changed)
            on_value_changed();
    };
}

void AmountEntry::show()
{
    closed_ = false;
    display_.set_text(kKeypadRest);
    t_.indt_value = display_.text();
    if (t_.indt_mode == kDiscountMode)
        caption_ = QStringLiteral("indirim Oranını Giriniz");
}

void AmountEntry::ok()
{
    if (t_.indt_mode == kDiscountMode) {
        // A text that is no number ends here with a conversion error; the screen stays.
        const double value = num::parse(t_.indt_value);
        if (value < 0) {
            refuse(QStringLiteral("Oran 0 ve 0 dan Küçük Olamaz "));
            return;
        }
        if (value >= 100) {
            refuse(QStringLiteral("Oran  100 ve 100 den Büyük Olamaz "));
            return;
        }
    }
    close();
}

void AmountEntry::cancel()
{
    display_.set_text(kKeypadRest);
    t_.indt_value = display_.text();
    close();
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
