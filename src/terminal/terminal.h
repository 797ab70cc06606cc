#pragma once

#include "core/clock.h"
#include "core/error_log.h"
#include "core/settings.h"
#include "core/station_config.h"
#include "core/ui.h"
#include "store/database.h"
#include "store/row.h"
#include "terminal/carried_values.h"
#include "terminal/grid_model.h"
#include "terminal/menu_snapshot.h"
#include "terminal/order_book.h"
#include "terminal/selection.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <memory>

namespace quil {

// What the notice strip says when a touch failed and its screen did not say what it was.
inline const QString kTouchNotDone = QStringLiteral("İşlem yapılamadı.");

// Whether a handler that finds the database out of reach tells the user so.
enum class OutageNotice {
    Message, // one plain message (a touch)
    Silent,  // only the error log (the grid refresh, load runs)
};

// The program-wide context, one per process: the database, the station
// configuration, the selection (hall, table, its row and lines) and the few
// program-wide values.
// Logic takes a Terminal&; nothing else is global.
class Terminal {
public:
    Terminal(Database& database, StationConfig station_config, Settings conf, Clock& time, Ui& screens,
             ErrorLog error_log)
        : db(database), station(std::move(station_config)), settings(std::move(conf)), clock(time), ui(screens),
          log(std::move(error_log))
    {
    }

    Database& db;
    const StationConfig station;
    const Settings settings;
    Clock& clock;
    Ui& ui;
    const ErrorLog log;

    // The hall, the selected table and its figures as last loaded.
    Selection selection;
    // The table whose bill the next touched table receives ("Hesap Transfer").
    std::optional<TableKey> transfer_source;
    JournalSlots journal;
    // The user name order entry writes on new lines (set by the waiter-code prompt).
    QString order_waiter;
    PromptUser prompt_user;

    // Where orders are taken while the server is out of reach (quil.conf [outage]
    // orders; see enable_outage_orders): the station's order book, and the menu as last
    // read. No book: a touch that finds the server out of reach fails, as it always did.
    std::unique_ptr<OrderBook> book;
    MenuSnapshot menu;
    // Each table's row and order lines as last read, by hall and table (with a book only).
    struct TableRead {
        Row row;
        Rows lines;
    };
    QHash<QString, TableRead> tables_read;
    static QString table_read_key(const QString& hall, const QString& table) { return hall + '\t' + table; }
    // Whether touches take orders into the book instead of the database: from a touch
    // that found the server out of reach until one that reached it again.
    bool offline() const { return book && out_of_reach_; }
    // While offline, how often the server is asked whether it answers again: a server
    // that is gone costs each try up to the login time-out.
    int try_again_ms = 3000;
    // Recomputes a table's totals from its lines, as a send does after its adds: each
    // action written from the book ends with it (set with the book, from the layer
    // that computes totals).
    std::function<void(Terminal&, const TableKey&)> recalculate_table;
    // Starts taking orders offline with `order_book`: reads the menu, and writes what
    // the book holds from an earlier run (where the server answers).
    void start_outage_orders(std::unique_ptr<OrderBook> order_book);
    // Stops a touch that needs the server while the terminal takes orders offline, with
    // the out-of-reach message, before it waits for the server.
    void require_server() const;

    // The table grid as the last rebuild left it, and its refresh timer.
    GridModel grid;
    bool refresh_timer_on = false;

    // What the current touch has read once for all its steps: the hall settings
    // rows by hall. A touch is an outermost handler with the modal screens it opens;
    // outside a touch nothing is kept.
    struct TouchReads {
        int depth = 0;
        QHash<QString, Row> halls;
    } touch;

    // Runs a screen handler inside the error guard; false when it failed. A lost
    // database connection shows one plain message (none for a silent handler such
    // as the grid refresh) and is logged once per outage, with its end. A touch
    // that fails otherwise leaves `not_done` on the screen's notice strip
    // (ui.notices) until a later touch succeeds.
    bool handle(const std::function<void()>& handler, OutageNotice notice = OutageNotice::Message,
                const QString& not_done = kTouchNotDone);
    // Since a handler found the database out of reach, until one reached it again.
    bool server_out_of_reach() const { return out_of_reach_; }

private:
    // A touch found the server out of reach: the outage begins (once) and is logged.
    void lose_server(const QString& why);
    // While offline: asks the server, a few seconds apart, whether it answers again.
    void try_server_again();
    // The server answers again: the book is written, and the menu read again when due.
    void server_answers();
    void write_book();
    void read_menu_when_due();

    bool out_of_reach_ = false;
    QElapsedTimer outage_;
    QElapsedTimer since_try_; // since the last try while offline
};

// What the waiter sees while the database server is out of reach.
inline const QString kServerOutOfReachText = QStringLiteral("Sql Server a Baglantı Saglanamadı");

} // namespace quil
