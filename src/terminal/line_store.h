#pragma once

#include "store/database.h"
#include "terminal/line_draft.h"
#include "terminal/selection.h"

namespace quil {

class Terminal;

// Why a line was refused inside its transaction, after the checks had let it through
// (another terminal used up the credit or the count meanwhile).
struct Refusal {
    enum Reason {
        Exhausted,
        NoCredit
    } reason;
};

// Whether a counted item with `remaining` left can no longer give `quantity`.
bool exhausted(double remaining, double quantity);
// Whether `amount` stays within a prepaid-credit hall's credit, which the subtotal
// holds as a negative amount.
bool within_credit(const Row& table_row, Money amount);

// Where the kitchen stands with a line being stored.
enum class KitchenState {
    ToSend,      // queued for the next kitchen send
    AlreadySent, // its ticket printed already: stored as sent, never queued
};

// What storing a line left: the table's row as its lock read it, and its kitchen
// queue after the line.
struct StoredLine {
    Row table_row;
    Rows queue;
    // The counted item could not give the quantity, and the line was stored all the
    // same because the kitchen has it (AlreadySent only).
    bool count_short = false;
};

// The table's kitchen queue as order entry lists it, newest first.
Statement queue_statement(const QString& hall, const QString& table);

// Stores one line on a table: count, course request, the table's provisional totals,
// the journal row, line code, queue row and order line, in the transaction that is
// open or in one of its own. Throws Refusal (nothing stored) when the credit or the
// count ran out meanwhile, unless the kitchen has the line already.
StoredLine store_line(Terminal& t, const TableKey& table, const LineDraft& line, KitchenState kitchen);

} // namespace quil
