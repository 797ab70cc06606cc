#include "terminal/journal_entry.h"

#include "store/journal.h"
#include "terminal/terminal.h"

namespace quil {

void gunluk(Terminal& t)
{
    t.f.tarih = t.clock.date_text();
    // The table row the act concerns; a table without a row still gets its journal line.
    const bool loaded = !t.selected_row.empty();
    const QString transfer_mark =
        t.journal.reason == QLatin1String("H.Trans") ? t.f.pos_ed + QStringLiteral("  ") + t.f.masano : QString();
    write_journal_row(t.db, {.gun = t.f.tarih,
                             .zaman = t.clock.time_text(),
                             .garson = loaded ? t.selected_row.text(QStringLiteral("waiter")) : QString(),
                             .sebep = t.journal.reason,
                             .urun_adi = t.journal.item_text,
                             .adet = t.journal.quantity_text,
                             .hall_name = t.f.pos_ed,
                             .masa = t.f.masano,
                             .username = t.f.cash_ed,
                             .total = loaded ? t.selected_row.text(QStringLiteral("total")) : QString(),
                             .adisyon = t.f.adi_ed,
                             .item_trans = QString(),
                             .bill_trans = transfer_mark,
                             .deta = t.journal.detail});
}

} // namespace quil
