// The discount, the covers and the cover price of the selected table.
#include "core/keypad.h"
#include "core/numbers.h"
#include "payment/main_buttons.h"
#include "store/journal.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "terminal/hall_settings.h"
#include "terminal/journal_entry.h"
#include "terminal/selected_table.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"

namespace quil {

namespace {

// The journal's item text of a discount act: the table it concerns.
QString discount_item_text(const Terminal& t)
{
    // Example: hall "A", table "5" gives "P.O.S.: A MasaNo:5".
    return QStringLiteral("P.O.S.: ") + t.selection.hall + QStringLiteral(" MasaNo:") + t.selection.table;
}

void delete_discount_marker(Terminal& t)
{
    // apply_discount calls this before inserting, so a new grant replaces the table's earlier
    // grant row rather than adding to it.
    t.db.exec(QStringLiteral("DELETE FROM Q_disc_mdy WHERE hall_name = ? AND masa = ?"),
              {t.selection.hall, t.selection.table});
}

// Sets the percentage and its amount, journals the act and records who granted
// it, all or nothing.
void apply_discount(Terminal& t, const QString& value, const QString& granted_by)
{
    t.db.transaction([&] {
        const Row& bill = lock_table_row(t);
        // No table row: nothing at all is written, journal included.
        if (bill.empty())
            return;
        const double percent = num::parse(value);
        // Percent of the gross total, e.g. total 250 with "10" gives 25, passed through
        // in_general_form before it is stored.
        const Money amount = (bill.money(QStringLiteral("total")) / 100 * percent).in_general_form();
        t.db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = ?, indpercent = ?, indtotal = ? "
                                 "WHERE Masa = ? AND hall_name = ?"),
                  {0, percent, amount.value(), t.selection.table, t.selection.hall});
        // The journal fields are set right before gunluk(t), which is handed the whole Terminal.
        t.journal = {QStringLiteral("indirim yüzde"), discount_item_text(t), value, QString()};
        gunluk(t);
        delete_discount_marker(t);
        t.db.exec(QStringLiteral("INSERT INTO Q_disc_mdy (waiter, hall_name, masa) VALUES (?, ?, ?)"),
                  {granted_by, t.selection.hall, t.selection.table});
    });
}

void remove_discount(Terminal& t)
{
    t.db.transaction([&] {
        // Unlike apply_discount, the returned row is not checked, so the reset and the journal
        // entry run even when it is empty.
        lock_table_row(t);
        // Also zeroes manindyuz, which apply_discount never sets.
        t.db.exec(QStringLiteral("UPDATE Q_master_table SET manindyuz = ?, adisyaz = ?, indpercent = ?, indtotal = ? "
                                 "WHERE Masa = ? AND hall_name = ?"),
                  {0, 0, 0, 0, t.selection.table, t.selection.hall});
        t.journal = {QStringLiteral("indirim geri"), discount_item_text(t), QString(), QString()};
        gunluk(t);
        delete_discount_marker(t);
    });
}

} // namespace

std::optional<SelectedTable> enter_discount(Terminal& t)
{
    // A table without order lines asks nothing; nullopt tells the caller nothing changed.
    if (!selected_table_has_lines(t))
        return std::nullopt;
    // The grid's refresh rests while the prompts are open.
    const bool refreshing = t.refresh_timer_on;
    // The earlier state is saved and put back, so a refresh that was already stopped stays
    // stopped.
    t.refresh_timer_on = false;
    // ask_disc picks the prompt and also whose name goes into the grant record below.
    const bool ask_manager = HallSettings::load(t).ask_disc;
    // The manager's prompt shows the amount entry itself once the password passed.
    const std::optional<QString> answer =
        ask_manager ? t.ui.run_prompt(PromptMode::AdminDiscount) : t.ui.run_amount_entry();
    t.refresh_timer_on = refreshing;

    // "Vazgeç" and a cancelled password both mean "0": the table's discount goes.
    const QString value = answer.value_or(kKeypadRest);
    // apply_discount and remove_discount open their own transaction inside this one, and
    // recalculate_totals runs after either within the same outer call.
    t.db.transaction([&] {
        // Any value above 0 applies, e.g. "15" applies 15%; "0", the resting text, removes the
        // discount.
        if (num::parse(value) > 0)
            apply_discount(t, value, ask_manager ? t.prompt_user.username : t.station.gar);
        else
            remove_discount(t);
        recalculate_totals(t);
    });
    // The table is reloaded before the grid is rebuilt, so the returned table and the grid both
    // show the new totals.
    const SelectedTable table = reload_selected_table(t);
    rebuild_grid(t);
    return table;
}

std::optional<SelectedTable> enter_covers(Terminal& t)
{
    if (!selected_table_has_lines(t))
        return std::nullopt;
    const std::optional<QString> answer = t.ui.run_prompt(PromptMode::Covers);
    // Unlike the discount, cancelling here or entering 0 changes nothing.
    if (!answer || !(num::parse(*answer) > 0))
        return std::nullopt;
    const QString& count = *answer;
    const HallSettings hall = HallSettings::load(t);
    t.db.transaction([&] {
        const Row& bill = lock_table_row(t);
        if (bill.empty())
            return;
        // The hall's price per cover, else the table's own one.
        Money price = hall.kuverfiyat;
        if (price.is_zero())
            price = bill.money(QStringLiteral("harici_kuv_tut"));
        const Money cover = (price * num::parse(count)).in_general_form();
        // The old cover charge is taken out before the new one goes in: subtotal 136 with old
        // kuv_tut 24 and a new cover of 36 gives 148.
        const Money due =
            ((bill.money(QStringLiteral("subtotal")) - bill.money(QStringLiteral("kuv_tut"))).in_general_form() + cover)
                .in_general_form();
        t.db.exec(QStringLiteral("UPDATE Q_master_table SET subtotal = ?, kuv_tut = ?, pax = ? "
                                 "WHERE Masa = ? AND hall_name = ?"),
                  {due.value(), cover.value(), num::parse(count), t.selection.table, t.selection.hall});
    });
    const SelectedTable table = reload_selected_table(t);
    rebuild_grid(t);
    return table;
}

std::optional<SelectedTable> enter_cover_price(Terminal& t)
{
    // Only with a table selected and the hall's onodeme setting on.
    if (t.selection.table.isEmpty() || !HallSettings::load(t).onodeme)
        return std::nullopt;
    // Cancelling sets the table's own price and its cover charge back to 0.
    const std::optional<QString> price = t.ui.run_prompt(PromptMode::CoverPrice);
    // A cancelled prompt or an empty text gives a zero price, which clears both the price and the
    // charge.
    const Money per_cover = !price || price->isEmpty() ? Money() : Money(num::parse(*price));
    t.db.transaction([&] {
        const Row& bill = lock_table_row(t);
        if (bill.empty())
            return;
        // Example: 12.5 per cover with pax 4 gives 50.
        const Money cover = (per_cover * bill.number(QStringLiteral("pax"))).in_general_form();
        t.db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, harici_kuv_tut = ? "
                                 "WHERE Masa = ? AND hall_name = ?"),
                  {cover.value(), per_cover.value(), t.selection.table, t.selection.hall});
        // The subtotal is not written directly here; recalculate_totals runs inside the same
        // transaction call.
        recalculate_totals(t);
    });
    const SelectedTable table = reload_selected_table(t);
    rebuild_grid(t);
    return table;
}

} // namespace quil
