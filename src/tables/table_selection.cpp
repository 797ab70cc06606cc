#include "tables/table_selection.h"

#include "core/keypad.h"
#include "core/numbers.h"
#include "tables/bill_transfer.h"
#include "tables/grid.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

// The figures the bills read of the selection; "0" until a table's row is
// loaded (the bill layouts tell the two apart).
void reset_figures(Selection& selection)
{
    selection.discount.reset();
    selection.service_percent = QStringLiteral("0");
    selection.customer.clear();
}

// The one loader of the selected table's figures: its row with its kitchen queue
// count, copied into the selection where the bills read them.
SelectedTable load_selected_table(Terminal& t)
{
    const SelectedTable table = selected_table_of(t.selection.table, load_table_row_with_queue(t));
    t.selection.bill_number = table.bill_number;
    t.selection.customer = table.customer;
    t.selection.service_percent = table.service_percent;
    t.selection.discount = table.discount;
    t.selection.lines_waiting = table.lines_waiting;
    return table;
}

void open_free_table(Terminal& t)
{
    const std::optional<QString> answer = t.ui.run_prompt(PromptMode::WaiterCode);
    // A waiter code "0" (no covers asked) reads as a refusal too.
    if (!answer || *answer == kKeypadRest) {
        t.selection.table.clear();
        return;
    }
    const HallSettings hall = HallSettings::load(t);
    // Without the covers question the table gets one cover at the price of one.
    QString covers = QStringLiteral("1");
    if (hall.kuversor)
        covers = *answer;
    const double cover_count = num::parse(covers);
    const Money cover_charge = hall.kuverfiyat * cover_count;
    t.db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, pax = ? WHERE Masa = ? AND hall_name = ?"),
              {cover_charge.value(), cover_count, t.selection.table, t.selection.hall});
    t.ui.show_screen(Screen::ekle_frm);
}

} // namespace

SelectedTable gridClickCell(Terminal& t, int column, int row)
{
    reset_figures(t.selection);
    t.selection.bill_number.clear();
    t.selection.table = cell_table_number(t.grid, column, row);
    if (t.transfer_source && !t.selection.table.isEmpty()) {
        move_marked_bill(t);
        return {};
    }
    const bool has_lines = !load_order_lines(t).isEmpty();
    if (t.selection.table.isEmpty())
        return {};
    if (has_lines)
        return load_selected_table(t);
    open_free_table(t);
    return {};
}

SelectedTable reload_selected_table(Terminal& t)
{
    reset_figures(t.selection);
    t.selection.lines.clear();
    t.selection.lines_loaded = false;
    if (t.selection.table.isEmpty())
        return {};
    load_order_lines(t);
    return load_selected_table(t);
}

void gridDblClickCell(Terminal& t)
{
    if (t.selection.table.isEmpty())
        return;
    if (HallSettings::load(t).ask_waiter_pwd) {
        // A waiter code "0" reads as a refusal too.
        const std::optional<QString> answer = t.ui.run_prompt(PromptMode::WaiterReopen);
        if (!answer || *answer == kKeypadRest)
            return;
    }
    t.ui.show_screen(Screen::ekle_frm);
}

void show_table_detail(Terminal& t)
{
    if (!t.selection.table.isEmpty())
        t.ui.show_screen(Screen::detayfrm);
}

} // namespace quil
