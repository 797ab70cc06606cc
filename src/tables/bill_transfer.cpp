/*
 * Moves one table's open bill onto another in two steps. mark_bill_for_transfer stores the
 * selected table in t.transfer_source. A later move_marked_bill, whose target is the table
 * selected then, checks both tables, asks for confirmation and calls transfer. Inside one database
 * transaction, transfer locks and re-reads both rows, merges totals into the target row, copies
 * the source's order lines and kitchen-queue rows under the target's key, empties the source and
 * moves its discount marker. It then writes the journal and recalculates totals. Every path clears
 * the mark except those where both bills are numbered.
 */
#include "tables/bill_transfer.h"

#include "core/numbers.h"
#include "prompt/code_prompt.h"
#include "store/journal.h"
#include "store/text_collation.h"
#include "tables/grid.h"
#include "terminal/hall_settings.h"
#include "terminal/journal_entry.h"
#include "terminal/selected_table.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"

namespace quil {

namespace {

// Table keys compare as the database compares them (the text collation).
bool same_table(const TableKey& a, const TableKey& b)
{
    // Example: tables "a1" and "A1 " are the same, because trailing blanks are dropped and case is
    // folded.
    return collation_key(a.hall) == collation_key(b.hall) && collation_key(a.table) == collation_key(b.table);
}

Row read_table(Database& db, const TableKey& key) { return read_table_row(db, key.hall, key.table); }

// Compares as text, so "" and "0" are not numbered and "12" is.
bool numbered(const Row& table) { return table.text(QStringLiteral("Adsno")) > QLatin1String("0"); }

bool has_lines(Database& db, const TableKey& key)
{
    return !db.first(QStringLiteral("SELECT QD_ID FROM Q_master_detay WHERE hall_name = ? AND masa = ?"),
                     {key.hall, key.table})
                .empty();
}

void clear_mark(Terminal& t) { t.transfer_source.reset(); }

bool confirmed(Terminal& t, const TableKey& source, const TableKey& target)
{
    // True only when the first button, "Devam Et Onaylıyorum" (index 0), is chosen.
    return t.ui.task_dialog(
               {kTaskTitle,
                target.table + QStringLiteral("  Nolu Masaya  ") + source.table + QStringLiteral("   Nolu Masadan"),
                QStringLiteral("Hesap Transfer Etmek istiyormusunuz?"),
                QStringLiteral("Devam Etmek İçin Onaylayınız"),
                {QStringLiteral("Devam Et Onaylıyorum"), QStringLiteral("İşlemi İptal Et")}}) == 0;
}

// Cover count and charge of both tables; 1 each when a value is missing.
struct MergedCovers {
    double count;
    Money charge;
};

// Example: pax "2" and "3" with kuv_tut "10" and "5" give a count of 5 and a charge of 15. A
// single unparsable value of the four gives 1 for both.
MergedCovers merged_covers(const Row& source, const Row& target)
{
    double values[4];
    const QString texts[4] = {source.text(QStringLiteral("pax")), target.text(QStringLiteral("pax")),
                              source.text(QStringLiteral("kuv_tut")), target.text(QStringLiteral("kuv_tut"))};
    for (int i = 0; i < 4; ++i)
        if (!num::try_parse(texts[i], &values[i]))
            return {1, Money(1)};
    return {num::in_general_form(values[0] + values[1]), (Money(values[2]) + Money(values[3])).in_general_form()};
}

// The two tables' amounts in a money column, added.
Money sum_of(const Row& source, const Row& target, const QString& column)
{
    return (source.money(column) + target.money(column)).in_general_form();
}

// The target takes the source's adjustments, waiter, password and customer. Subtotal, indtotal and
// total are summed, and adisyaz is reset to 0. The service percentage comes from the target hall's
// settings, not from either row.
void update_target(Terminal& t, const TableKey& target, const Row& source, const Row& receiving)
{
    const MergedCovers covers = merged_covers(source, receiving);
    // The hall's automatic service percentage, 0 where it has none.
    const QString service = HallSettings::load(t, target.hall).add_service_percent;
    const double service_percent = service.isEmpty() ? 0.0 : num::parse(service);
    const QString source_number = source.text(QStringLiteral("Adsno"));
    const bool source_numbered = !source_number.isEmpty() && source_number != QLatin1String("0");
    // Example: source Adsno "0" and target Adsno "57" give 57; source "12" gives 12 whatever the
    // target holds.
    const double bill_number = (source_numbered ? source : receiving).number(QStringLiteral("Adsno"));
    t.db.exec(QStringLiteral("UPDATE Q_master_table SET on_odeme = ?, harici_kuv_tut = ?, kuv_tut = ?, manindyuz = ?, "
                             "manser = ?, adisyaz = ?, subtotal = ?, adsno = ?, servpercent = ?, waiter = ?, "
                             "waipwd = ?, HESADI = ?, indpercent = ?, indtotal = ?, pax = ?, total = ? "
                             "WHERE masa = ? AND hall_name = ?"),
              {source.number(QStringLiteral("on_odeme")), source.number(QStringLiteral("harici_kuv_tut")),
               covers.charge.value(), source.number(QStringLiteral("manindyuz")),
               source.number(QStringLiteral("manser")), 0,
               sum_of(source, receiving, QStringLiteral("subtotal")).value(), bill_number, service_percent,
               source.text(QStringLiteral("waiter")), source.text(QStringLiteral("waipwd")),
               source.text(QStringLiteral("HESADI")), source.number(QStringLiteral("indpercent")),
               sum_of(source, receiving, QStringLiteral("indtotal")).value(), covers.count,
               sum_of(source, receiving, QStringLiteral("total")).value(), target.table, target.hall});
}

// QD_ID is not copied. Lines are read in QD_ID order, so they are inserted in their original
// order. yaz is written as 0 or 1.
void copy_lines(Database& db, const TableKey& source, const TableKey& target)
{
    const Rows lines =
        db.select(QStringLiteral("SELECT * FROM Q_master_detay WHERE hall_name = ? AND masa = ? ORDER BY QD_ID"),
                  {source.hall, source.table});
    for (const Row& line : lines) {
        auto v = [&line](const char* column) { return line.value(QLatin1String(column)); };
        db.exec(QStringLiteral("INSERT INTO Q_master_detay (sip_time, sil, hall_name, masa, ozellik, ReceteKodu, "
                               "ReceteAdi, categori, department, mal, bfiyat, adet, total, yaz, fatura, waiter) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {v("sip_time"), v("sil"), target.hall, target.table, v("ozellik"), v("ReceteKodu"), v("ReceteAdi"),
                 v("categori"), v("department"), v("mal"), v("bfiyat"), v("adet"), v("total"),
                 line.flag(QStringLiteral("yaz")) ? 1 : 0, v("fatura"), v("waiter")});
    }
}

void copy_queue(Database& db, const TableKey& source, const TableKey& target)
{
    const Rows queue =
        db.select(QStringLiteral("SELECT * FROM Q_master_delete WHERE masa = ? AND hall_name = ? ORDER BY QT_ID"),
                  {source.table, source.hall});
    for (const Row& row : queue) {
        auto v = [&row](const char* column) { return row.value(QLatin1String(column)); };
        // A return stays a return; anything else is an order.
        const bool returned = row.number(QStringLiteral("iade")) != 0;
        // Every copied row gets gndr "gonder", whatever the source row held, and iade is
        // normalised to 0 or 1.
        db.exec(QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, ozellik, iade, hall_name, masa, ReceteKodu, "
                               "ReceteAdi, adet, category, department) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {v("sil"), QStringLiteral("gonder"), v("ozellik"), returned ? 1 : 0, target.hall, target.table,
                 v("ReceteKodu"), v("ReceteAdi"), v("adet"), v("category"), v("department")});
    }
}

// Must run after copy_lines and copy_queue, which read the rows deleted here.
void empty_source(Database& db, const TableKey& source)
{
    db.exec(QStringLiteral("UPDATE Q_master_table SET on_odeme = 0, harici_kuv_tut = 0, servtotal = 0, ma_baslik = 0, "
                           "kuv_tut = 0, manser = 0, manindyuz = 0, servpercent = 0, adisyaz = 0, pax = 0, adsno = 0, "
                           "waiter = ?, waipwd = ?, HESADI = ?, indpercent = 0, subtotal = 0, indtotal = 0, total = 0 "
                           "WHERE masa = ? AND hall_name = ?"),
            {QString(), QString(), QString(), source.table, source.hall});
    db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE masa = ? AND hall_name = ?"), {source.table, source.hall});
    db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ?"),
            {source.table, source.hall});
}

// The discount marker goes with the bill; the target keeps its own marker, which
// records who gave the target its discount.
void move_discount_marker(Database& db, const TableKey& source, const TableKey& target)
{
    // Only the row that db.first returns is moved, and it is deleted by its own auto_no.
    const Row marker = db.first(QStringLiteral("SELECT * FROM Q_disc_mdy WHERE hall_name = ? AND masa = ?"),
                                {source.hall, source.table});
    if (marker.empty())
        return;
    db.exec(QStringLiteral("INSERT INTO Q_disc_mdy (waiter, hall_name, masa) VALUES (?, ?, ?)"),
            {marker.text(QStringLiteral("waiter")), target.hall, target.table});
    db.exec(QStringLiteral("DELETE FROM Q_disc_mdy WHERE auto_no = ?"), {marker.value(QStringLiteral("auto_no"))});
}

enum class Outcome {
    Moved,
    NothingToMove,
    BothNumbered
};

// Both rows are locked (in one order on every terminal, so two crossing transfers
// never wait on each other) and read again: a source closed or moved meanwhile
// has nothing left to move, and nothing is written.
Outcome transfer(Terminal& t, const TableKey& source, const TableKey& target)
{
    // Stays NothingToMove when the lambda returns early, so the caller then clears the mark
    // without writing.
    Outcome outcome = Outcome::NothingToMove;
    t.db.transaction([&] {
        // Every transfer locks its two tables in one order, so two crossing transfers
        // cannot each hold one lock and wait for the other.
        const bool source_first = std::pair(collation_key(source.hall), collation_key(source.table)) <
                                  std::pair(collation_key(target.hall), collation_key(target.table));
        const auto lock = [&](const TableKey& key) { return lock_table(t, key.hall, key.table); };
        Row from;
        if (source_first)
            from = lock(source);
        // The target's freshly locked row replaces the selection's row.
        t.selection.row = lock(target);
        if (!source_first)
            from = lock(source);
        const Row& to = t.selection.row;
        // Re-checked under the locks: a table closed or emptied since move_marked_bill's read
        // leaves nothing written.
        if (from.empty() || to.empty() || !has_lines(t.db, source))
            return;
        // The numbers can change between the unlocked check and the locks, so they are tested
        // again here.
        if (numbered(from) && numbered(to)) {
            outcome = Outcome::BothNumbered;
            return;
        }
        update_target(t, target, from, to);
        copy_lines(t.db, source, target);
        copy_queue(t.db, source, target);
        empty_source(t.db, source);
        move_discount_marker(t.db, source, target);
        // from and to were read before the writes, so the journal records the target's earlier
        // total and the source's subtotal and bill number.
        t.journal = {
            QStringLiteral("H.Trans"), to.text(QStringLiteral("hall_name")) + ' ' + to.text(QStringLiteral("Masa")),
            to.text(QStringLiteral("total")),
            source.hall + ' ' + source.table + QStringLiteral(" Tutar ") + from.text(QStringLiteral("subtotal")) +
                QStringLiteral(" Ads:") + from.text(QStringLiteral("Adsno"))};
        // Both run inside the same transaction, after all the writes.
        gunluk(t);
        recalculate_totals(t);
        outcome = Outcome::Moved;
    });
    return outcome;
}

} // namespace

void mark_bill_for_transfer(Terminal& t)
{
    const HallSettings hall = HallSettings::load(t);
    // No mark is set when hall.aqua is set or the selected table has no lines. When
    // ask_bill_trnsfer is set, an administrator must also agree.
    if (hall.aqua || !selected_table_has_lines(t))
        return;
    if (hall.ask_bill_trnsfer && !administrator_agreed(t.ui.run_prompt(PromptMode::AdminTransfer)))
        return;
    t.transfer_source = TableKey{t.selection.hall, t.selection.table};
}

void move_marked_bill(Terminal& t)
{
    // Requires the mark to be set, since it is dereferenced directly.
    const TableKey source = *t.transfer_source;
    const TableKey target{t.selection.hall, t.selection.table};
    // Touching the marked table again cancels the transfer.
    if (same_table(source, target)) {
        clear_mark(t);
        return;
    }
    // Read without locks, only to decide whether to ask; transfer reads both tables again under
    // locks.
    const Row from = read_table(t.db, source);
    const Row to = read_table(t.db, target);
    if (from.empty() || to.empty()) {
        clear_mark(t);
        return;
    }
    // Two numbered bills cannot become one; the mark waits for another table.
    if (numbered(from) && numbered(to))
        return;
    if (!confirmed(t, source, target)) {
        clear_mark(t);
        return;
    }
    // Keeps the mark, as the earlier check does. Moved and NothingToMove both clear it and rebuild
    // the grid.
    if (transfer(t, source, target) == Outcome::BothNumbered)
        return;
    clear_mark(t);
    rebuild_grid(t);
}

} // namespace quil
