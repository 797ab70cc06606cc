/*
 * Builds the journal row for an act from the terminal's current state: date and time from its
 * clock; reason, item, quantity and detail from the journal slots; hall, table and bill number
 * from the selection. The waiter and total come from the selected table row when one is loaded.
 * gunluk runs that insert at once on the terminal's database, while journal_entry_statement hands
 * it back for a caller to batch.
 */
#include "terminal/journal_entry.h"

#include "store/journal.h"
#include "terminal/terminal.h"

namespace quil {

Statement journal_entry_statement(Terminal& t)
{
    // The table row the act concerns; a table without a row still gets its journal line.
    const bool loaded = !t.selection.row.empty();
    // Only a reason of exactly "H.Trans" fills bill_trans, with hall and table joined by two
    // spaces: hall "Garden" and table "12" give "Garden  12". Every other reason leaves it empty.
    const QString transfer_mark = t.journal.reason == QLatin1String("H.Trans")
                                      ? t.selection.hall + QStringLiteral("  ") + t.selection.table
                                      : QString();
    // With no row loaded, garson and total go in as empty texts, while hall, table and bill number
    // still come from the selection.
    return journal_statement({.gun = t.clock.date_text(),
                              .zaman = t.clock.time_text(),
                              .garson = loaded ? t.selection.row.text(QStringLiteral("waiter")) : QString(),
                              .sebep = t.journal.reason,
                              .urun_adi = t.journal.item_text,
                              .adet = t.journal.quantity_text,
                              .hall_name = t.selection.hall,
                              .masa = t.selection.table,
                              .username = t.station.gar,
                              .total = loaded ? t.selection.row.text(QStringLiteral("total")) : QString(),
                              .adisyon = t.selection.bill_number,
                              .item_trans = QString(),
                              .bill_trans = transfer_mark,
                              .deta = t.journal.detail});
}

void gunluk(Terminal& t)
{
    const Statement insert = journal_entry_statement(t);
    t.db.exec(insert.sql, insert.params);
}

} // namespace quil
