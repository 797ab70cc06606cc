#pragma once

#include <QString>

namespace quil {

class Database;
struct StationConfig;

// A waiter's first sale, made on `table` of `hall` (a table row the caller made in
// its open transaction) by the terminal's own order entry and closing, on a terminal
// without screens that prints nothing: the first item of the hall with a price
// added (line code, table totals, journal row, kitchen queue row, order line), then
// the bill closed with the first payment type of the payment screen (bill number,
// cash-desk and account lines, journal, stock movements, bill record, the table
// emptied). Returns why the sale could not be made, or nothing when it was; what a
// statement refused is thrown as the Error that names it, with the act it was part of.
QString sell_on_probe_table(Database& db, const StationConfig& station, const QString& hall, const QString& table);

} // namespace quil
