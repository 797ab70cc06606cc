#pragma once

#include "store/row.h"

#include <QString>

namespace quil {

class Database;

// Who a closed bill's stock went to.
struct ClosingAccount {
    QString number; // HESNO
    QString name;   // HESADI
    QString group;  // hesgrup
};

// What every stock movement of one closing shares.
struct ClosingStock {
    ClosingAccount account;
    QString hall;
    QString table;
    QString bill_number;
    QString date;
    QString time;
    double discount_percent = 0; // the table's indpercent
};

// Writes the stock movements of a closed bill: for each order line the item's
// sale, and for each ingredient of its recipe the ingredient's sale and, where the
// recipe names one, its waste. `lines` are the table's order lines in QD_ID order;
// their items and recipes are read for the whole table at once.
void post_stock_movements(Database& db, const Rows& lines, const ClosingStock& closing);

} // namespace quil
