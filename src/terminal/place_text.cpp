#include "terminal/place_text.h"

#include "terminal/selection.h"

namespace quil {

QString table_place_text(const Selection& selection)
{
    const QString table = selection.table.trimmed();
    if (table.isEmpty())
        return {};
    QString text = QStringLiteral("Masa %1 · %2").arg(table, selection.hall);
    // The row may still be the one of a table selected before.
    const Row& row = selection.row;
    if (!row.empty() && row.text(QStringLiteral("Masa")).trimmed() == table) {
        const Money amount = row.money(QStringLiteral("subtotal"));
        if (!amount.is_zero())
            text += QStringLiteral(" · ") + amount.grouped();
    }
    return text;
}

} // namespace quil
