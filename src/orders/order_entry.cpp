/*
 * OrderEntry runs the order entry screen for the main screen's selected hall and table. show()
 * fixes the waiter, arrival time and date that later adds stamp on each line, and loads the
 * groups. select_group and select_item then narrow the choice to one item and its list price,
 * while the keypad builds the quantity as text. add, add_with_options and reserve all end in
 * add_line, which checks the quantity, item, price, remaining count and credit, then stores the
 * line in the station's order book while offline or through store_line on the server. send and
 * keep finish the table's queue with or without the kitchen send and rebuild the grid;
 * lines_changed_ holds back the main screen's line reload until close.
 */
#include "orders/order_entry.h"

#include "core/error.h"
#include "core/keypad.h"
#include "core/numbers.h"
#include "kitchen/book_send.h"
#include "orders/book_queue.h"
#include "orders/order_correction.h"
#include "tables/grid.h"
#include "terminal/hall_settings.h"
#include "terminal/line_store.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"

namespace quil {

namespace {

// Quantities above this ask for confirmation before the add goes on: "12" asks, "10" does not.
constexpr double kLargeQuantity = 10;
// An SFIYAT of exactly -1 means the waiter types the price at each add.
constexpr Money kOpenPrice(-1);
// A first-line rule of -1 makes a table's first line free.
constexpr Money kFreeFirstLine(-1);

// Options text written on a line added with "Rzv".
const QString kReserved = QStringLiteral("RESERVE");
// Options dropped: the next line gets no options text and no extra price.
const LineOptions kNoOptions{std::nullopt, Money()};

// Every dialog of this screen carries kTaskTitle; with no buttons given it has a single one.
Ui::TaskDialog task(const QString& instruction, const QString& content, const QString& expanded,
                    QStringList buttons = {QStringLiteral("Tamam")})
{
    return {kTaskTitle, instruction, content, expanded, std::move(buttons)};
}

// Shown both when the credit check here fails and when the server refuses a line for any reason
// other than exhaustion.
void credit_dialog(Ui& ui)
{
    ui.task_dialog(task(QStringLiteral("KREDI YETERSIZ"), QStringLiteral("Kredi Bakiye Yetersiz"),
                        QStringLiteral("KREDI YETERSIZ")));
}

} // namespace

OrderEntry::OrderEntry(Terminal& t) : t_(t), options_(t) {}

void OrderEntry::show()
{
    // Drops the item chosen on an earlier showing, so an add cannot reuse its name, code or price.
    clear_item();
    // While the server is out of reach the table is as the grid's touch last read it.
    const Row& bill = t_.offline() ? t_.selection.row : load_table_row(t_);
    // A column that is missing reads as empty, so an empty row makes every field below fall back
    // to its default.
    const auto column = [&](const char* name) {
        return bill.has(QLatin1String(name)) ? bill.text(QLatin1String(name)) : QString();
    };
    reload_queue();
    const QString waiter = column("waiter");
    const QString code = column("waipwd");
    // A table with no waiter yet takes the signed-in user, and the same goes for the waiter code
    // below.
    table_waiter_ = waiter.isEmpty() ? t_.prompt_user.username : waiter;
    // A table opened just now has no waiter on its row until its first line is
    // stored: the caption names the one its lines will carry.
    const QString number = bill.empty() ? t_.selection.table.trimmed() : column("Masa");
    caption_ = QStringLiteral("Masa No:") + number + QStringLiteral("Garson:..") + table_waiter_;
    table_waiter_code_ = code.isEmpty() ? t_.prompt_user.pwd : code;
    const QString arrival = column("gelissaat");
    // "00:00:00" and "0" count as no arrival, the same as empty: the arrival becomes the current
    // time.
    const bool no_arrival = arrival.isEmpty() || arrival == QLatin1String("00:00:00") || arrival == QLatin1String("0");
    arrival_time_ = no_arrival ? t_.clock.time_text() : arrival;
    date_ = t_.clock.date_text();

    // While offline the groups come from the station's menu snapshot rather than the server.
    groups_ = t_.offline() ? t_.menu.groups(t_.selection.hall)
                           : t_.db.select(QStringLiteral("SELECT GRUP, articel_id FROM Q_Admin_Second "
                                                         "WHERE hall_name = ? ORDER BY articel_id"),
                                          {t_.selection.hall});
}

void OrderEntry::select_group(int index)
{
    // An index out of range leaves the current group, item and list as they are.
    if (index < 0 || index >= groups_.size())
        return;
    clear_item();
    group_ = groups_[index].text(QStringLiteral("GRUP"));
    articel_id_ = groups_[index].text(QStringLiteral("articel_id"));
    if (t_.offline()) {
        items_ = t_.menu.items(group_);
        return;
    }
    // Only items whose satis_dur is "False" or NULL are listed, ordered by SIRA and then by name.
    items_ = t_.db.select(QStringLiteral("SELECT KODU, ADI, MALIYET, GRUP, SFIYAT, SIRA, terazi, sfiyat2, sfiyat3, "
                                         "sfiyat4, URUN FROM Q_ITEMS WHERE GRUP = ? "
                                         "AND (satis_dur = ? OR satis_dur IS NULL) ORDER BY SIRA, ADI"),
                          {group_, QStringLiteral("False")});
}

void OrderEntry::select_item(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    const Row& item = items_[index];
    clear_item();
    item_ = item.text(QStringLiteral("ADI"));
    // Only a sale item (URUN 1) has a price and code: any other is refused by the add.
    if (item.number(QStringLiteral("URUN")) != 1)
        return;
    item_code_ = item.text(QStringLiteral("KODU"));
    // An empty SFIYAT leaves price_ unset, which add_line refuses. An SFIYAT of 0 sets a zero
    // price, which add_line accepts as a free item.
    if (!item.text(QStringLiteral("SFIYAT")).isEmpty())
        price_ = item.money(QStringLiteral("SFIYAT"));
}

// "0" when the selected item has no price.
QString OrderEntry::price_text() const { return price_ ? price_->grouped() : QStringLiteral("0"); }

void OrderEntry::clear_item()
{
    item_.clear();
    price_.reset();
    item_code_.clear();
}

void OrderEntry::press_key(const QString& key)
{
    // Digits are limited by the rules of the order entry keypad.
    quantity_ = keypad_press(quantity_, key, keypad_rules(KeypadKind::OrderEntry).limit);
}

void OrderEntry::back_key() { quantity_ = keypad_back(quantity_); }

void OrderEntry::no_item_dialog()
{
    t_.ui.task_dialog(task(QStringLiteral("Ürün Seçiniz "), QStringLiteral("Hiç Bir Ürün Seçilmedi"),
                           QStringLiteral("Hiç Ürün Seçilmediği İçin İşlem İptal Edilecek")));
}

void OrderEntry::show_options()
{
    // The options screen opens with what is already chosen for the next line, and its answer
    // replaces next_line_ once show_screen returns.
    options_.open(group_, item_code_, next_line_);
    t_.ui.show_screen(Screen::oz_ekle_frm);
    next_line_ = options_.answer();
    options_.close();
}

void OrderEntry::reload_queue()
{
    if (t_.offline()) {
        // Offline: this table's lines from the order book, together with the lines last read for
        // the selection.
        queue_ = offline_order_list(*t_.book, {t_.selection.hall, t_.selection.table}, t_.selection.lines);
        return;
    }
    const Statement read = queue_statement(t_.selection.hall, t_.selection.table);
    queue_ = t_.db.select(read.sql, read.params);
}

bool OrderEntry::add() { return add_line(LineKind::Order); }

bool OrderEntry::add_with_options()
{
    // This is checked before the options screen opens, so that screen is never shown without an
    // item. A quantity of "0" then becomes 1.
    if (item_.isEmpty()) {
        no_item_dialog();
        return false;
    }
    if (quantity_ == QLatin1String("0"))
        quantity_ = QStringLiteral("1");
    show_options();
    return add_line(LineKind::Order, OptionsStep::Done);
}

bool OrderEntry::reserve()
{
    // A reservation needs the server even before the item is checked.
    t_.require_server(); // a course request waits at the server
    if (item_.isEmpty()) {
        no_item_dialog();
        quantity_ = QStringLiteral("0");
        return false;
    }
    if (quantity_ == QLatin1String("0"))
        quantity_ = QStringLiteral("1");
    // The mark belongs to this line only: an add that stops leaves the options as they were.
    const LineOptions before = next_line_;
    next_line_.text = kReserved;
    const bool added = add_line(LineKind::Reservation);
    if (!added)
        next_line_ = before;
    return added;
}

bool OrderEntry::add_line(LineKind kind, OptionsStep options)
{
    // The confirmation comes before the item and price checks. Any answer except the first button
    // ("Devam Et") stops the add and keeps the quantity as it is.
    if (num::parse(quantity_) > kLargeQuantity &&
        t_.ui.task_dialog(task(QStringLiteral("10 dan Fazla Girdiniz"),
                               QStringLiteral("İşleme Devam Etmek istiyormusunuz ?"),
                               QStringLiteral("Devam Etmek İçin Onaylayınız"),
                               {QStringLiteral("Devam Et Onaylıyorum"), QStringLiteral("İşlemi İptal Et")})) != 0)
        return false;
    if (item_.isEmpty()) {
        no_item_dialog();
        quantity_ = QStringLiteral("0");
        return false;
    }
    // Reached for a non-sale item, or for one whose SFIYAT was empty.
    if (!price_) {
        t_.ui.task_dialog(task(QStringLiteral("Ürünün Satış Fiyatı Sıfır"),
                               QStringLiteral("Ürünün Satış Fiyatı Olmadıgı İçin İşlem Edildi"),
                               QStringLiteral("Seçili Ürün İçin Fiyat Yönetimden Giriniz")));
        quantity_ = QStringLiteral("0");
        return false;
    }

    LineDraft line;
    line.group = group_;
    line.articel_id = articel_id_;
    line.item_name = item_;
    line.table_waiter = table_waiter_;
    line.table_waiter_code = table_waiter_code_;
    line.arrival_time = arrival_time_;
    line.date = date_;
    line.reservation = kind == LineKind::Reservation;
    // The order waiter chosen on the main screen, if there is one; otherwise the waiter of the
    // selected table row.
    line.line_waiter = t_.order_waiter.isEmpty() ? t_.selection.row.text(QStringLiteral("waiter")) : t_.order_waiter;
    // A zero or negative quantity becomes "1", so a bare "Ekle" adds one.
    if (num::parse(quantity_) <= 0)
        quantity_ = QStringLiteral("1");
    line.quantity = quantity_;
    const double quantity = num::parse(line.quantity);

    // Throws Error when the item can no longer be found by its group and name.
    const ItemToAdd found = item_to_add();
    const Row& item = found.item;
    line.item_code = item.text(QStringLiteral("KODU"));

    // Remaining count: checked here, lowered when the line is stored.
    const double remaining = item.number(QStringLiteral("bgnsat"));
    // Counting applies only on a station whose krkt is "1", and only to items with at least one
    // left. An item whose count reads 0 is treated as uncounted and is not refused here.
    line.counted = t_.station.krkt == QLatin1String("1") && remaining >= 1;
    if (line.counted && exhausted(remaining, quantity)) {
        t_.ui.message(QStringLiteral("Ürün Kalmadı"));
        return false;
    }

    // A second showing would start empty and drop what the waiter chose on "Extr".
    if (options == OptionsStep::WhereRequired && item.flag(QStringLiteral("secenek")))
        show_options();

    // The options' extra price stays with the options text until a line takes both.
    line.unit_price = Money();
    const Money extra_price = next_line_.extra_price;
    const Money sale_price = item.money(QStringLiteral("SFIYAT"));
    // An open price: cancelling the prompt, or typing zero or less, ends the add with no message.
    if (sale_price == kOpenPrice) {
        const std::optional<QString> answer = t_.ui.run_prompt(PromptMode::ItemPrice);
        if (!answer)
            return false;
        const Money open_price(num::parse(*answer));
        if (open_price <= Money())
            return false;
        // For example, an open price of 20 with options costing 2.5 gives a unit price of 22.5.
        line.unit_price = (open_price + extra_price).in_general_form();
    } else if (sale_price > Money()) {
        line.unit_price = (sale_price + extra_price).in_general_form();
    }
    // No price, where the list showed one: a price that was not free.
    if (line.unit_price.is_zero() && !price_->is_zero())
        return false;

    line.options_text = next_line_.text.value_or(QString());

    line.department = found.department;
    line.category = found.category;
    line.invoice_class = found.invoice_class;
    line.unit_cost = item.money(QStringLiteral("MALIYET"));

    // A fixed-menu item is always priced at zero, even when its options cost extra.
    if (item.flag(QStringLiteral("fixmenu")))
        line.unit_price = Money();

    // Applies only to a table's first line, and it overrides the fixed-menu zero as well. A rule
    // of 50 sets the unit price to 50 whatever the item; -1 makes it free; 0, empty or any other
    // value leaves the price alone.
    if (!found.table_has_lines) {
        const Money rule = found.first_line_rule.isEmpty() ? Money() : Money(num::parse(found.first_line_rule));
        if (rule > Money())
            line.unit_price = rule;
        else if (rule == kFreeFirstLine)
            line.unit_price = Money();
    }

    // For example, a unit price of 22.5 for a quantity of 2 gives an amount of 45.
    line.amount = (line.unit_price * quantity).in_five_decimals();

    line.credit_hall = found.credit_hall;
    if (line.credit_hall)
        t_.require_server(); // the credit left is the server's
    // The credit is checked against the table row as the server holds it now, not the row the
    // selection last read.
    if (line.credit_hall && !within_credit(load_table_row(t_), line.amount)) {
        credit_dialog(t_.ui);
        return false;
    }

    // The time is taken when the line is stored; the arrival time and date were fixed when the
    // screen was shown.
    line.time = t_.clock.time_text();
    line.bill_number = t_.selection.bill_number;
    if (t_.offline()) {
        take_into_book(line);
    } else {
        try {
            // The line goes in as not yet sent to the kitchen. The stored table row and the
            // table's queue replace the local copies.
            const StoredLine stored =
                store_line(t_, {t_.selection.hall, t_.selection.table}, line, KitchenState::ToSend);
            t_.selection.row = stored.table_row;
            queue_ = stored.queue;
        } catch (const Refusal& refusal) {
            if (refusal.reason == Refusal::Exhausted)
                t_.ui.message(QStringLiteral("Ürün Kalmadı"));
            else
                credit_dialog(t_.ui);
            return false;
        }
    }

    // Options are cleared only after a line has been stored, so a refused add keeps them for the
    // next attempt.
    next_line_ = kNoOptions;
    // The main screen's lines wait until the screen closes, since it is hidden
    // until then.
    lines_changed_ = true;
    // The item and quantity are cleared for the next line.
    clear_item();
    quantity_ = QStringLiteral("0");
    return true;
}

void OrderEntry::send()
{
    // Offline: the order book is sent, the queue is reread, and neither the totals nor the grid
    // are touched.
    if (t_.offline()) {
        send_book_to_kitchen(t_);
        next_line_ = kNoOptions;
        t_.order_waiter.clear();
        reload_queue();
        return;
    }
    kitchen_send(t_);
    lines_changed_ = false; // the kitchen send reloaded the table, its order lines included
    next_line_ = kNoOptions;
    // The hall's settings are loaded again for each send; automatic printing repeats the kitchen
    // send.
    if (HallSettings::load(t_).auto_print)
        kitchen_send(t_);
    t_.order_waiter.clear();
    // The grid is read in the recalculation's last batch, with the totals it stored.
    rebuild_grid_from(t_, recalculate_totals(t_, {grid_statement(t_)}).last());
    // Emptied because every queued line has just gone to the kitchen.
    queue_.clear();
}

void OrderEntry::keep()
{
    t_.require_server();
    // In one transaction the table is locked, its unsent queue is deleted, every order line is
    // marked as sent (yaz = 1) and the totals are recalculated.
    t_.db.transaction([&] {
        lock_table(t_, t_.selection.hall, t_.selection.table);
        t_.db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ?"),
                   {t_.selection.table, t_.selection.hall});
        t_.db.exec(QStringLiteral("UPDATE Q_master_detay SET yaz = ? WHERE hall_name = ? AND masa = ?"),
                   {1, t_.selection.hall, t_.selection.table});
        recalculate_totals(t_);
    });
    next_line_ = kNoOptions;
    t_.order_waiter.clear();
    // This reloads only if adds changed the lines since the last reload.
    reload_order_lines();
    rebuild_grid(t_);
    queue_.clear();
}

void OrderEntry::correct(int queue_index)
{
    if (queue_index < 0 || queue_index >= queue_.size())
        return;
    // A copy, so the row stays valid when reload_queue replaces queue_ below.
    const Row queued = queue_[queue_index];
    if (t_.offline()) {
        // A line not marked as waiting in the book needs the server before it can be taken back.
        if (!queued.flag(kBookWaiting))
            t_.require_server();
        t_.book->take_back(qint64(queued.number(kBookSeq)));
    } else {
        correct_queued_line(t_, queued, kitchen_send);
    }
    reload_queue();
}

bool OrderEntry::taken_offline(int queue_index) const
{
    // Only a row that came from the order book has a book sequence value.
    return t_.offline() && queue_index >= 0 && queue_index < queue_.size() &&
           !queue_[queue_index].value(kBookSeq).isNull();
}

void OrderEntry::close()
{
    // Offline adds go into the book rather than the main screen's lines, so there is nothing to
    // reload.
    if (!t_.offline())
        reload_order_lines();
}

ItemToAdd OrderEntry::item_to_add() const
{
    if (t_.offline()) {
        std::optional<ItemToAdd> found = t_.menu.item_to_add(t_.selection.hall, group_, item_);
        if (!found)
            throw Error(QStringLiteral("Item '%1' of group '%2' not found").arg(item_, group_));
        // The table counts as having lines if the main screen read any, or if the book already
        // holds actions for this table.
        found->table_has_lines =
            !t_.selection.lines.isEmpty() || !t_.book->actions_of({t_.selection.hall, t_.selection.table}).isEmpty();
        return *found;
    }
    // The item with its group's department and category, whether the table has
    // lines, the price rule of a table's first line (the one-row Q_CONSTANT; 0 when
    // it has none) and whether the hall is a prepaid-credit hall (its settings' aqua).
    const Row item = t_.db.first(
        QStringLiteral("SELECT i.KODU, i.ADI, i.MALIYET, i.GRUP, i.SFIYAT, i.SIRA, i.secenek, i.bgnsat, i.fixmenu, "
                       "s.DEPARTMENT, g.CATEGORY, g.fatura, a.aqua, "
                       "(SELECT COUNT(*) FROM Q_master_detay d WHERE d.masa = ? AND d.hall_name = ?) AS table_lines, "
                       "(SELECT MAX(c.CONSTANT) FROM Q_CONSTANT c) AS first_line_rule "
                       "FROM Q_ITEMS i LEFT JOIN Q_Admin_Second s ON s.hall_name = ? AND s.GRUP = ? "
                       "LEFT JOIN Q_Grups g ON g.GRUP = ? LEFT JOIN Q_Admin a ON a.hall_name = ? "
                       "WHERE i.URUN = ? AND i.GRUP = ? AND i.ADI = ?"),
        {t_.selection.table, t_.selection.hall, t_.selection.hall, group_, group_, t_.selection.hall, 1, group_,
         item_});
    // No row means no sale item (URUN 1) with this group and name.
    if (item.empty())
        throw Error(QStringLiteral("Item '%1' of group '%2' not found").arg(item_, group_));
    return {item,
            item.text(QStringLiteral("DEPARTMENT")),
            item.text(QStringLiteral("CATEGORY")),
            item.text(QStringLiteral("fatura")),
            item.flag(QStringLiteral("aqua")),
            item.text(QStringLiteral("first_line_rule")),
            item.number(QStringLiteral("table_lines")) > 0};
}

void OrderEntry::take_into_book(const LineDraft& line)
{
    // The covers typed when the table was opened go with the first line taken only, and are then
    // dropped.
    std::optional<BookCovers>& covers = t_.selection.offline_covers;
    t_.book->take({t_.selection.hall, t_.selection.table}, line, covers);
    covers.reset();
    reload_queue();
}

void OrderEntry::reload_order_lines()
{
    // Clearing the flag after loading means the next close does not reload again.
    if (!lines_changed_)
        return;
    load_order_lines(t_);
    lines_changed_ = false;
}

} // namespace quil
