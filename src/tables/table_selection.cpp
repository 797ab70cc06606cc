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

// The figures the bills read from the working fields; "0" until a table's row
// is loaded (the bill layouts tell the two apart).
void reset_figures(WorkingFields& f)
{
    f.discount.reset();
    f.servis_ed = QStringLiteral("0");
    f.cari_ed.clear();
}

// The one loader of the selected table's figures: its row with its kitchen queue
// count, copied where the bills and the buttons read them.
SelectedTable load_selected_table(Terminal& t)
{
    const SelectedTable table = selected_table_of(t.f.masano, load_table_row_with_queue(t));
    t.f.adi_ed = table.bill_number;
    t.f.cari_ed = table.customer;
    t.f.servis_ed = table.service_percent;
    t.f.discount = table.discount;
    t.f.send_enabled = table.send_enabled();
    t.f.bill_enabled = table.bill_enabled();
    return table;
}

void open_free_table(Terminal& t)
{
    const std::optional<QString> answer = t.ui.run_prompt(PromptMode::WaiterCode);
    // A waiter code "0" (no covers asked) reads as a refusal too.
    if (!answer || *answer == kKeypadRest) {
        t.f.masano.clear();
        return;
    }
    const HallSettings hall = HallSettings::load(t);
    const double price = hall.kuverfiyat;
    // Without the covers question the table gets one cover at the price of one.
    QString covers = QStringLiteral("1");
    if (hall.kuversor)
        covers = *answer;
    const double cover_count = num::parse(covers);
    t.db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, pax = ? WHERE Masa = ? AND hall_name = ?"),
              {price * cover_count, cover_count, t.f.masano, t.f.pos_ed});
    t.ui.show_screen(Screen::ekle_frm);
}

} // namespace

SelectedTable gridClickCell(Terminal& t, int column, int row)
{
    reset_figures(t.f);
    t.f.adi_ed.clear();
    t.f.kuvtut_ed = QStringLiteral("0");
    t.f.masano = cell_table_number(t.grid, column, row);
    if (!t.f.edtmasa.isEmpty() && !t.f.masano.isEmpty()) {
        masatransfer(t);
        return {};
    }
    const bool has_lines = !load_order_lines(t).isEmpty();
    if (t.f.masano.isEmpty())
        return {};
    if (has_lines)
        return load_selected_table(t);
    open_free_table(t);
    return {};
}

SelectedTable reload_selected_table(Terminal& t)
{
    reset_figures(t.f);
    t.selected_lines.clear();
    t.selected_lines_loaded = false;
    if (t.f.masano.isEmpty())
        return {};
    load_order_lines(t);
    return load_selected_table(t);
}

void gridDblClickCell(Terminal& t)
{
    if (t.f.masano.isEmpty())
        return;
    if (HallSettings::load(t).ask_waiter_pwd) {
        // A waiter code "0" reads as a refusal too.
        const std::optional<QString> answer = t.ui.run_prompt(PromptMode::WaiterReopen);
        if (!answer || *answer == kKeypadRest)
            return;
    }
    t.ui.show_screen(Screen::ekle_frm);
}

void btn1Click(Terminal& t)
{
    if (!t.f.masano.isEmpty())
        t.ui.show_screen(Screen::detayfrm);
}

} // namespace quil
