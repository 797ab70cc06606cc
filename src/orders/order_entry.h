#pragma once

#include "kitchen/kitchen_send.h"
#include "orders/item_options.h"
#include "store/row.h"
#include "terminal/line_draft.h"
#include "terminal/menu_snapshot.h"

#include <functional>
#include <optional>

namespace quil {

class Terminal;

// The logic of the order entry screen (ekle_frm) for the main screen's current hall
// and table: menu groups and items, the quantity keypad, adding lines (queue row,
// order line, provisional table totals and journal row in one transaction), the
// options, reservations, corrections of queued lines, and leaving with or without
// the kitchen send.
class OrderEntry {
public:
    explicit OrderEntry(Terminal& t);

    // The kitchen send of the main screen, without its grid rebuild: each use is
    // followed by one. Replaceable so that tests can count sends.
    std::function<void(Terminal&)> kitchen_send = send_to_kitchen;

    // Showing the screen: reloads the table and its queue, fixes the table waiter,
    // waiter code, arrival time and date for the adds to come, reloads the groups.
    void show();

    const QString& caption() const { return caption_; }
    const Rows& groups() const { return groups_; } // GRUP, articel_id
    const Rows& items() const { return items_; }   // KODU, ADI, SFIYAT, ...
    // The table's kitchen queue, newest first (ReceteAdi, ozellik, adet). While offline:
    // its lines taken into the order book here, then its lines as last read.
    const Rows& queue() const { return queue_; }
    // Whether a line of the list was taken on this station while the server was out of
    // reach: the screen marks those.
    bool taken_offline(int queue_index) const;

    void select_group(int index);
    // Selects an item of the list: its name (edt_urun), price (fiy) and code as the
    // list read them.
    void select_item(int index);

    const QString& group() const { return group_; }         // edt_grup
    const QString& item() const { return item_; }           // edt_urun
    QString price_text() const;                             // fiy, "#,##0.00" or "0"
    const QString& item_code() const { return item_code_; } // KODU of the selected item
    const QString& date() const { return date_; }           // tarih

    // The quantity display (pnlSonuc).
    const QString& quantity() const { return quantity_; }
    void press_key(const QString& key);
    void back_key(); // the back arrow of a physical keyboard
    void clear_quantity() { quantity_ = QStringLiteral("0"); }

    // "Ekle" and a double-click on an item; true when a line was written.
    bool add();
    // "Extr": options first, then the add.
    bool add_with_options();
    // "Rzv": reserve the item for a later course, then the add.
    bool reserve();
    // "Gönder": kitchen send (twice where the hall prints automatically), totals, grid.
    void send();
    // "Kpt": drop the unsent queue, mark every line sent, totals, grid.
    void keep();
    // A double-click on a queued line. While offline only a line of the order book whose
    // ticket has not printed is taken back; any other needs the server.
    void correct(int queue_index);
    // The screen closes, however it is left: the main screen's order lines are
    // reloaded when adds changed them and nothing has reloaded them since.
    void close();

    ItemOptions& options() { return options_; }
    // What the options screen left for the next line: kept across adds until a
    // line takes it, "Gönder" or "Kpt" drops it.
    const LineOptions& next_line_options() const { return next_line_; }

private:
    enum class LineKind {
        Order,       // an order line
        Reservation, // an order line and its course request ("Rzv")
    };
    enum class OptionsStep {
        WhereRequired, // the options screen opens for an item that requires options
        Done,          // "Extr" opened it already: once is enough
    };
    bool add_line(LineKind kind, OptionsStep options = OptionsStep::WhereRequired);
    // What the add reads of the selected item (as last read while offline).
    ItemToAdd item_to_add() const;
    // Takes a settled line into the station's order book (offline), with the covers
    // typed on opening the table.
    void take_into_book(const LineDraft& line);
    void clear_item();
    void reload_order_lines();
    void show_options();
    void no_item_dialog();
    void reload_queue();

    Terminal& t_;
    ItemOptions options_;
    LineOptions next_line_;

    QString caption_;
    Rows groups_;
    Rows items_;
    Rows queue_;
    QString group_;
    QString articel_id_;
    QString item_;
    QString item_code_;
    std::optional<Money> price_; // the selected item's SFIYAT; none: no price to sell at
    QString quantity_ = QStringLiteral("0");

    // Fixed when the screen is shown.
    QString table_waiter_;
    QString table_waiter_code_;
    QString arrival_time_;
    QString date_;

    // Adds wrote order lines that the main screen's line list (t.selection.lines) lacks.
    bool lines_changed_ = false;
};

} // namespace quil
