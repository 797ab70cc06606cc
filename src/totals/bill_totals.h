#pragma once

#include "core/money.h"
#include "totals/table_row_update.h"

#include <QString>
#include <optional>

namespace quil {

class Database;
class Terminal;
struct Statement;

// What the recalculation makes of a table's order lines and adjustments.
struct BillTotals {
    bool from_lines = false; // it has order lines: total and subtotal are their sum
    bool adjusted = false;   // service, discount and amount due are written too
    Money total;
    Money subtotal; // the amount due
    double servpercent = 0;
    Money indtotal; // the discount

    // The columns recalculate_totals stores, for one UPDATE of the table's row.
    ColumnValues columns() const;
};

// The sum of a table's order lines: `any` when it has lines, `toplat` their summed
// total as its number text reads (none when it is NULL).
struct OrderLinesSum {
    bool any = false;
    std::optional<Money> toplat;
};
OrderLinesSum order_lines_sum(Database& db, const QString& hall, const QString& table);
// The statement of order_lines_sum, for a batch, and what its answer says.
Statement order_lines_sum_statement(const QString& hall, const QString& table);
OrderLinesSum order_lines_sum_of(const Rows& answer);

// Reads only: the totals the recalculation would store for one table, from its row
// `bill` and the sum of its lines.
BillTotals compute_totals(Terminal& t, const Row& bill, const OrderLinesSum& lines, const QString& hall,
                          const QString& table);
// The same, reading the row and the sum first.
BillTotals compute_totals(Terminal& t, const QString& hall, const QString& table);

// Recomputes the current table's totals from its order lines and adjustments and
// stores them in its row. `then_read` run after the write (in its batch where
// statements travel together, else after the commit); their answers are returned.
QList<Rows> recalculate_totals(Terminal& t, const QList<Statement>& then_read = {});
// The same for any table, inside the transaction that is open or in one of its own.
void recalculate_table_totals(Terminal& t, const QString& hall, const QString& table);

// The recalculation before a bill is numbered, printed or closed, so that stored
// totals that drifted from the lines are never billed: the columns to store for
// the selected table, whose row `bill` the caller read under the table's lock
// (lock_table_row). A table whose adjustments hold no number keeps its stored
// totals (no columns), as before; the error log tells why.
ColumnValues billing_totals(Terminal& t, const Row& bill, const OrderLinesSum& lines);

} // namespace quil
