#include "bill_printing/bill_print.h"

#include "bill_printing/bill_layouts.h"
#include "bill_printing/bill_number.h"
#include "store/journal.h"
#include "terminal/hall_settings.h"
#include "terminal/journal_entry.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

void show_no_printer_model(Terminal& t)
{
    t.ui.message(QStringLiteral("Lütfen Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !"), kWarningTitle,
                 Ui::Icon::Warning);
}

// The hall's which_prnt values that have a layout: "1" to "8".
constexpr int kModels = 8;

} // namespace

void btnFisClick(Terminal& t)
{
    if (t.selection.table.isEmpty())
        return;
    const QString model = HallSettings::load(t).which_prnt;
    if (model.isEmpty() || model == QLatin1String("None")) {
        show_no_printer_model(t);
        return;
    }
    // A reprint recomputes too: the bill shows what the lines make, never a drift.
    // The print's journal row is stored with the number.
    ensure_bill_number(t, TableWithoutBill::Numbered, [&] {
        const QString total =
            t.selection.row.has(QStringLiteral("total")) ? t.selection.row.text(QStringLiteral("total")) : QString();
        t.journal = {QStringLiteral("Adisyon Yaz"), QStringLiteral("Ads: ") + t.selection.bill_number, total,
                     QString()};
        return journal_entry_statement(t);
    });

    for (int i = 1; i <= kModels; ++i) {
        if (model == QString::number(i)) {
            BusyCursor busy(t.ui);
            // The row ensure_bill_number stored is the one the bill prints.
            print_bill(t, bill_layout(i), TableRow::AsStored);
            return;
        }
    }
    show_no_printer_model(t);
}

} // namespace quil
