#pragma once

#include "store/row.h"

#include <QString>

namespace quil {

struct Statement;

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

// The two reads the stock movements of a table's closing need, for the whole table
// at once: the item of each order line, and the recipes of those items.
QList<Statement> stock_reads(const QString& hall, const QString& table);
// The inserts of a closed bill's stock movements: for each order line the item's
// sale, and for each ingredient of its recipe the ingredient's sale and, where the
// recipe names one, its waste. `lines` are the table's order lines in QD_ID order;
// `answers` what the statements of stock_reads answered.
QList<Statement> stock_movements(const Rows& lines, const QList<Rows>& answers, const ClosingStock& closing);

} // namespace quil
