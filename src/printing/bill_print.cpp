#include "printing/bill_print.h"

#include "core/terminal.h"
#include "printing/bill_layouts.h"
#include "store/journal.h"
#include "tables/hall_settings.h"
#include "tables/table_queries.h"

namespace quil {

namespace {

void show_no_printer_model(Terminal& t)
{
    t.ui.message(QStringLiteral("Lütfen Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !"), kWarningTitle,
                 Ui::Icon::Warning);
}

// The next number is drawn and stored on the server in one step, so two
// terminals never issue the same one; the table gets it in the same transaction.
// The table row is locked first (as every table change does, so the locks are
// always taken in the same order) and read again: a number another terminal gave
// the table meanwhile is kept.
void issue_bill_number(Terminal& t)
{
    QString number;
    t.db.transaction([&] {
        number = lock_table_row(t).text(QStringLiteral("Adsno"));
        if (!number.isEmpty() && number != QLatin1String("0"))
            return;
        number = QString::number(t.db.next_bill_number());
        t.db.exec(QStringLiteral("UPDATE Q_master_table SET Adsno = ? WHERE masa = ? AND hall_name = ?"),
                  {number, t.f.masano, t.f.pos_ed});
    });
    t.f.adi_ed = number;
}

// The layouts in the order of the hall's which_prnt values "1" to "8".
constexpr void (*kLayouts[])(Terminal&) = {samsung350termal, starsp298,     samsung275CG,  epsonyazici,
                                           epsonM225A,       SAMSUNGSRP372, samsungstp103, starSP200};

} // namespace

void btnFisClick(Terminal& t)
{
    if (t.f.masano.isEmpty())
        return;
    const QString model = HallSettings::load(t).text(QStringLiteral("which_prnt"));
    if (model.isEmpty() || model == QLatin1String("None")) {
        show_no_printer_model(t);
        return;
    }
    if (t.f.adi_ed.isEmpty() || t.f.adi_ed == QLatin1String("0"))
        issue_bill_number(t);

    const QString total = t.masahar.has(QStringLiteral("total")) ? t.masahar.text(QStringLiteral("total")) : QString();
    t.journal = {QStringLiteral("Adisyon Yaz"), QStringLiteral("Ads: ") + t.f.adi_ed, total, QString()};
    gunluk(t);

    for (int i = 0; i < int(std::size(kLayouts)); ++i) {
        if (model == QString::number(i + 1)) {
            BusyCursor busy(t.ui);
            kLayouts[i](t);
            return;
        }
    }
    show_no_printer_model(t);
}

} // namespace quil
