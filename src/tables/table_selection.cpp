#include "tables/table_selection.h"

#include "core/keypad.h"
#include "core/numbers.h"
#include "tables/bill_transfer.h"
#include "tables/grid.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

#include <algorithm>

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

// The one keeper of the selected table's figures: its row with its kitchen queue
// count, copied into the selection where the bills read them.
SelectedTable keep_selected_table(Terminal& t, const Rows& row_with_queue)
{
    const SelectedTable table = selected_table_of(t.selection.table, keep_table_row(t, row_with_queue));
    t.selection.bill_number = table.bill_number;
    t.selection.customer = table.customer;
    t.selection.service_percent = table.service_percent;
    t.selection.discount = table.discount;
    t.selection.lines_waiting = table.lines_waiting;
    return table;
}

// Runs `writes`, then reloads the selected table (and the grid), in one batch.
SelectedTable reload(Terminal& t, const QList<Statement>& writes, bool with_grid)
{
    reset_figures(t.selection);
    t.selection.lines.clear();
    t.selection.lines_loaded = false;
    QList<Statement> statements;
    if (t.db.sends_batches_together())
        statements = writes;
    else if (!writes.isEmpty())
        t.db.batch(writes);
    const qsizetype written = statements.size();
    const bool selected = !t.selection.table.isEmpty();
    if (selected)
        statements << order_lines_statement(t.selection.hall, t.selection.table) << table_row_with_queue_statement(t);
    const qsizetype grid_at = statements.size();
    if (with_grid) {
        t.refresh_timer_on = false; // on again once the grid is rebuilt
        statements << grid_statement(t);
    }
    // What follows a reload (the totals, the grid) reads the hall's settings: where
    // the reads travel together they come in this request.
    const qsizetype hall_at = statements.size();
    if (t.db.sends_batches_together())
        statements << unread_hall_settings(t, t.selection.hall);
    const QList<Rows> answers = t.db.batch(statements);
    if (answers.size() > hall_at)
        keep_hall_settings(t, t.selection.hall, answers[hall_at]);
    SelectedTable table;
    if (selected) {
        keep_order_lines(t, answers[written]);
        table = keep_selected_table(t, answers[written + 1]);
    }
    if (with_grid)
        rebuild_grid_from(t, answers[grid_at]);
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
    if (t.offline())
        t.selection.offline_covers = BookCovers{cover_count, cover_charge};
    else
        t.db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, pax = ? WHERE Masa = ? AND hall_name = ?"),
                  {cover_charge.value(), cover_count, t.selection.table, t.selection.hall});
    t.ui.show_screen(Screen::ekle_frm);
}

// A touch on the grid while the server is out of reach: the table as last read, open
// when it had lines then or has lines in the order book now; a free one opens as
// online, its covers kept for its first line.
SelectedTable select_offline(Terminal& t)
{
    const Terminal::TableRead read = t.tables_read.value(Terminal::table_read_key(t.selection.hall, t.selection.table));
    const QList<BookAction> taken = t.book->actions_of({t.selection.hall, t.selection.table});
    t.selection.row = read.row;
    t.selection.lines = read.lines;
    t.selection.lines_loaded = true;
    t.selection.offline_covers.reset();
    if (read.lines.isEmpty() && taken.isEmpty()) {
        open_free_table(t);
        return {};
    }
    SelectedTable table = selected_table_of(t.selection.table, read.row);
    t.selection.bill_number = table.bill_number;
    table.lines_waiting = std::any_of(taken.begin(), taken.end(),
                                      [](const BookAction& action) { return action.ticket == BookTicket::Waiting; });
    t.selection.lines_waiting = table.lines_waiting;
    return table;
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
    if (t.offline() && !t.selection.table.isEmpty())
        return select_offline(t);
    const bool has_lines = !load_order_lines(t).isEmpty();
    if (t.selection.table.isEmpty())
        return {};
    if (has_lines)
        return keep_selected_table(t, t.db.batch({table_row_with_queue_statement(t)}).first());
    open_free_table(t);
    return {};
}

SelectedTable reload_selected_table(Terminal& t) { return reload(t, {}, false); }

SelectedTable reload_table_and_grid(Terminal& t, const QList<Statement>& writes) { return reload(t, writes, true); }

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
