#pragma once

#include "core/money.h"
#include "store/row.h"

#include <QString>
#include <optional>

namespace quil {

// A table as the grid names it: its hall and its number (blanks kept).
struct TableKey {
    QString hall;
    QString table;
};

// The covers typed on opening a free table while the server was out of reach: they
// travel with the table's first action.
struct BookCovers {
    double count = 0;
    Money charge;
};

// What the main screen works on: the hall the grid shows, the selected table and
// the figures of it that the bills and the closing read, as they were last loaded.
struct Selection {
    QString hall;                  // hall_name of the grid
    QString table;                 // Masa, as taken from the grid (blanks kept); empty: none selected
    QString bill_number;           // Adsno of the table's bill
    std::optional<Money> discount; // indtotal of the table's row, none until the row is loaded
    QString service_percent;       // servpercent as the row holds it, "0" until the row is loaded
    QString customer;              // HESADI: the customer account the bill is charged to
    // Whether the table loaded last had lines waiting for the kitchen: it can then
    // be sent (btnGonder) and not billed (btnFis).
    bool lines_waiting = false;

    // The selected table's row and order lines as they were last loaded; later
    // actions work on these.
    Row row;
    Rows lines;
    bool lines_loaded = false;
    // Typed on opening the table while the server is out of reach, until its first
    // line takes them into the order book.
    std::optional<BookCovers> offline_covers;
};

} // namespace quil
