#include "orders/order_correction.h"

#include "core/numbers.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

// The order line that shares the queue row's line code, or nullptr.
const Row* find_line(const Rows& lines, double line_code)
{
    for (const Row& line : lines)
        if (line.number(QStringLiteral("sil")) == line_code)
            return &line;
    return nullptr;
}

// The queue row alone, when its order line is gone: never touch another line.
void correct_queue_row_only(Terminal& t, double queued_quantity, const QVariant& line_code, double quantity)
{
    const QString remaining = num::general(queued_quantity - quantity);
    if (remaining == QLatin1String("0"))
        t.db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE Masa = ? AND hall_name = ? AND sil = ?"),
                  {t.selection.table, t.selection.hall, line_code});
    else
        t.db.exec(QStringLiteral("UPDATE Q_master_delete SET adet = ? WHERE Masa = ? AND hall_name = ? AND sil = ?"),
                  {num::parse(remaining), t.selection.table, t.selection.hall, line_code});
}

// The quantity the queue holds now for the line code; 0 when the row is gone.
double queued_quantity(Terminal& t, const QVariant& line_code)
{
    const Row row =
        t.db.first(QStringLiteral("SELECT adet FROM Q_master_delete WHERE Masa = ? AND hall_name = ? AND sil = ?"),
                   {t.selection.table, t.selection.hall, line_code});
    return row.empty() ? 0 : row.number(QStringLiteral("adet"));
}

// An item with a daily count gets the quantity back. It is added in the statement,
// inside the correction's transaction: another table's add of the item, which
// lowers the count the same way, is never undone by a value read before it. An item
// without a count (0) stays without one.
void give_back_count(Terminal& t, const QString& item_code, double quantity)
{
    t.db.exec(QStringLiteral("UPDATE Q_ITEMS SET bgnsat = bgnsat + ? WHERE KODU = ? AND bgnsat <> 0"),
              {quantity, item_code});
}

void correct_line(Terminal& t, const Row& queued, const Row& line, double quantity)
{
    const QString& hall = t.selection.hall;
    const QString& table = t.selection.table;
    const Row& bill = t.selection.row;

    const Money unit_price = line.money(QStringLiteral("bfiyat"));
    const Money cost = line.money(QStringLiteral("mal"));
    const double line_quantity = line.number(QStringLiteral("adet"));
    const Money amount = unit_price * quantity;
    // The amounts keep the forms they are stored in: five decimals, the subtotal its general form.
    const Money table_total = (bill.money(QStringLiteral("total")) - amount).in_five_decimals();
    const Money table_subtotal = (bill.money(QStringLiteral("subtotal")) - amount).in_general_form();
    const Money new_cost = (cost - (cost / line_quantity) * quantity).in_five_decimals();
    const QString new_quantity = num::general(line_quantity - quantity);
    const Money line_total = (line.money(QStringLiteral("total")) - amount).in_five_decimals();
    const QVariant line_id = line.value(QStringLiteral("QD_ID"));
    const QVariant line_code = queued.number(QStringLiteral("sil"));

    t.db.exec(QStringLiteral("UPDATE Q_master_table SET subtotal = ?, total = ? WHERE Masa = ? AND hall_name = ?"),
              {table_subtotal.value(), table_total.value(), table, hall});
    t.db.exec(QStringLiteral("UPDATE Q_master_detay SET mal = ?, adet = ?, total = ? "
                             "WHERE Masa = ? AND hall_name = ? AND QD_ID = ?"),
              {new_cost.value(), num::parse(new_quantity), line_total.value(), table, hall, line_id});
    t.db.exec(QStringLiteral("UPDATE Q_master_delete SET adet = ? WHERE Masa = ? AND hall_name = ? AND sil = ?"),
              {num::parse(new_quantity), table, hall, line_code});
    if (new_quantity == QLatin1String("0")) {
        t.db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE Masa = ? AND hall_name = ? AND sil = ?"),
                  {table, hall, line_code});
        t.db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE Masa = ? AND hall_name = ? AND QD_ID = ?"),
                  {table, hall, line_id});
    }
}

// Takes the quantity off the queue row, its order line and the table, and gives
// it back to the item's remaining count, all in one transaction. The list the
// waiter picked from may be old: another terminal may have sent the row to the
// kitchen or taken some of it back since. Under the table's lock the queue must still hold the quantity, or
// nothing changes and false is returned: a line the kitchen has is never taken
// off the bill here, and no quantity goes below nothing.
bool take_back(Terminal& t, const Row& queued, double quantity)
{
    const QVariant line_code = queued.number(QStringLiteral("sil"));
    bool taken = false;
    t.db.transaction([&] {
        lock_table_row(t);
        const double still_queued = queued_quantity(t, line_code);
        if (quantity > still_queued)
            return;
        const Row* line = find_line(load_order_lines(t), line_code.toDouble());
        if (line) {
            correct_line(t, queued, *line, quantity);
            give_back_count(t, line->text(QStringLiteral("ReceteKodu")), quantity);
        } else {
            correct_queue_row_only(t, still_queued, line_code, quantity);
        }
        taken = true;
    });
    return taken;
}

} // namespace

void correct_queued_line(Terminal& t, const Row& queued, const std::function<void(Terminal&)>& kitchen_send)
{
    double quantity = 1;
    // A cancelled prompt takes nothing back, and the table is still sent and
    // reloaded as after any correction.
    if (queued.text(QStringLiteral("adet")) != QLatin1String("1")) {
        const std::optional<QString> answer = t.ui.run_prompt(PromptMode::ReturnQuantity);
        quantity = answer ? num::parse(*answer) : 0;
    }
    if (quantity > queued.number(QStringLiteral("adet")) || (quantity > 0 && !take_back(t, queued, quantity))) {
        t.ui.message(QStringLiteral("Silinecek Miktar Fazla  !"), kWarningTitle, Ui::Icon::Warning);
        return;
    }

    if (HallSettings::load(t).auto_print)
        kitchen_send(t);
    reload_selected_table(t); // reloads the table row too
    rebuild_grid(t);
}

} // namespace quil
