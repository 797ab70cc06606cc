#include "load/waiter_road.h"

#include "bill_printing/bill_print.h"
#include "load/kitchen_paper.h"
#include "orders/order_entry.h"
#include "payment/bill_closing.h"
#include "payment/main_buttons.h"
#include "tables/bill_transfer.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

WaiterRoad::WaiterRoad(Terminal& t, LoadUi& ui, QString hall, unsigned seed)
    : t_(t), ui_(ui), hall_(std::move(hall)), random_(seed)
{
    t_.selection.hall = hall_;
    for (const Row& row : t_.db.select(QStringLiteral("SELECT Masa FROM Q_master_table WHERE hall_name = ? "
                                                      "AND Masa <> '0' ORDER BY sira"),
                                       {hall_}))
        tables_.append(row.text("Masa"));
    ui_.prompt_answers = {{PromptMode::WaiterCode, QStringLiteral("2")},
                          {PromptMode::WaiterReopen, QStringLiteral("1111")},
                          {PromptMode::ItemPrice, QStringLiteral("55")},
                          {PromptMode::ReturnQuantity, QStringLiteral("1")},
                          {PromptMode::AdminTransfer, QStringLiteral("9999")},
                          {PromptMode::CloseBill, QStringLiteral("9999")},
                          {PromptMode::Covers, QStringLiteral("3")}};
    ui_.on_waiter_code = [this] {
        t_.order_waiter = QStringLiteral("Ahmet");
        t_.prompt_user = {QStringLiteral("Ahmet"), QStringLiteral("1111")};
    };
    for (const Row& row : payment_types(t_.db))
        payment_types_.append(row.text("odemetipi"));
    ui_.on_screen[Screen::ekle_frm] = [this] {
        OrderEntry entry(t_);
        order(entry);
    };
    ui_.on_amount_entry = [this] {
        const QString percent = QString::number(pick(4) * 5); // 0 removes the discount
        count(QStringLiteral("discount"));
        return std::optional<QString>(percent);
    };
    ui_.on_screen[Screen::hizlihesap_frm] = [this] {
        closing_ = true;
        const bool closed = close_bill(t_, payment_types_[pick(int(payment_types_.size()))]);
        closing_ = false;
        if (closed)
            count(QStringLiteral("close"));
    };
}

void WaiterRoad::work_tables(int count, PaperTrail& paper)
{
    tables_ = tables_.mid(0, count);
    paper_ = &paper;
    t_.db.set_statement_hook([this](const QString& sql) {
        // Every print is followed by a statement (the deletion of what it printed)
        // before the next print to the same printer: the paper is collected there.
        paper_->collect();
        if (!sql.startsWith(QLatin1String("DELETE FROM Q_master_delete")))
            return;
        // A correction deletes its row when it takes back all the queue still
        // holds (which the list it was picked from may not show).
        if (!corrected_tag_.isEmpty() && sql.contains(QLatin1String("sil = ?"))) {
            paper_->withdrawn(corrected_tag_);
            return;
        }
        // A closing empties the queue under the table's lock, printed or not: what
        // it finds there was never sent, and goes with the closed bill.
        if (!closing_)
            return;
        closing_ = false;
        for (const Row& row : t_.db.select(QStringLiteral("SELECT ozellik FROM Q_master_delete "
                                                          "WHERE masa = ? AND hall_name = ?"),
                                           {t_.selection.table, t_.selection.hall}))
            paper_->withdrawn(row.text(QStringLiteral("ozellik")).trimmed());
    });
}

// Touches the table's cell as the grid shows it.
bool WaiterRoad::select(const QString& table)
{
    rebuild_grid(t_);
    for (int row = 0; row < t_.grid.rows; ++row)
        for (int column = 0; column < t_.grid.columns; ++column)
            if (t_.grid.at(column, row).text.section(QChar('\r'), 0, 0).trimmed() == table.trimmed()) {
                gridClickCell(t_, column, row);
                return true;
            }
    return false;
}

// A line of the selected item: with options one time in five, or with its tag as
// its options text when the paper is counted.
bool WaiterRoad::add_line(OrderEntry& entry)
{
    if (!paper_)
        return chance(20) ? entry.add_with_options() : entry.add();
    const QString tag = paper_->next_tag();
    ui_.on_screen[Screen::oz_ekle_frm] = [&] {
        entry.options().clear();
        entry.options().type_text(tag);
        entry.options().take();
    };
    const bool added = entry.add_with_options();
    if (added)
        paper_->added(tag);
    return added;
}

void WaiterRoad::order(OrderEntry& entry)
{
    entry.show();
    ui_.on_screen[Screen::oz_ekle_frm] = [&] {
        if (!entry.options().common().isEmpty())
            entry.options().pick_common(pick(int(entry.options().common().size())));
        if (!entry.options().details().isEmpty() && chance(50))
            entry.options().pick_detail(pick(int(entry.options().details().size())));
        entry.options().take();
    };
    const int lines = 1 + pick(4);
    for (int i = 0; i < lines && !entry.groups().isEmpty(); ++i) {
        entry.select_group(pick(int(entry.groups().size())));
        if (entry.items().isEmpty())
            continue;
        entry.select_item(pick(int(entry.items().size())));
        entry.press_key(QString::number(1 + pick(3)));
        if (add_line(entry))
            count(QStringLiteral("add line"));
    }
    if (!entry.queue().isEmpty() && chance(25)) {
        const int index = pick(int(entry.queue().size()));
        corrected_tag_ = entry.queue()[index].text(QStringLiteral("ozellik")).trimmed();
        entry.correct(index);
        // A line taken back from the station's book runs no statement that tells the paper.
        if (paper_ && t_.offline())
            paper_->withdrawn(corrected_tag_);
        corrected_tag_.clear();
        count(QStringLiteral("correct"));
    }
    entry.send();
    count(QStringLiteral("send"));
}

void WaiterRoad::transfer()
{
    mark_bill_for_transfer(t_);
    if (!t_.transfer_source)
        return;
    select(tables_[pick(int(tables_.size()))]);
    count(QStringLiteral("transfer"));
}

void WaiterRoad::step()
{
    const QString table = tables_[pick(int(tables_.size()))];
    t_.transfer_source.reset();
    if (!select(table))
        return;
    count(QStringLiteral("select"));
    // A free table was opened and ordered on through its selection; while offline, a table
    // read as free then holds only the lines of the order book.
    const bool taken_offline = t_.offline() && !t_.book->actions_of({t_.selection.hall, t_.selection.table}).isEmpty();
    if (t_.selection.lines.isEmpty() && !taken_offline)
        return;
    const int action = pick(100);
    if (action < 40) {
        gridDblClickCell(t_); // order more
    } else if (action < 65) {
        btnFisClick(t_);
        count(QStringLiteral("print bill"));
    } else if (action < 72) {
        transfer();
    } else if (action < 80) {
        enter_discount(t_);
    } else {
        pay_bill(t_);
    }
}

} // namespace quil
