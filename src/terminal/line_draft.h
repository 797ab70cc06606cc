#pragma once

#include "core/money.h"

#include <QString>
#include <optional>

namespace quil {

// The values of one order line that the checks have settled: what the add's
// transaction writes, and what the station's order book keeps of a line taken while
// the server was out of reach.
struct LineDraft {
    QString group;
    QString articel_id;
    QString item_code; // KODU
    QString item_name;
    QString quantity;
    Money unit_price;
    Money unit_cost; // MALIYET
    Money amount;    // unit price times quantity as its five-decimal form reads back (in_five_decimals)
    QString options_text;
    QString department;
    QString category;
    QString invoice_class;
    QString line_waiter;
    QString table_waiter;
    QString table_waiter_code;
    QString arrival_time;
    QString date;
    QString time; // when the line was taken
    // The bill number its journal row names; unset: the number the table's row holds
    // when the line is stored.
    std::optional<QString> bill_number;
    bool counted = false;
    bool credit_hall = false;
    bool reservation = false;
};

} // namespace quil
