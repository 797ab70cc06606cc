#pragma once

#include <QList>
#include <QString>

namespace quil {

class Terminal;

struct Violation {
    QString invariant;
    QString detail;
};

// What must hold in the shared database after any mix of terminals worked on it:
// line codes and bill numbers unique, every open table's stored totals equal to
// what the recalculation makes of its lines, every queue row with its order line,
// every closed bill with exactly one cash-desk line, no order line on a closed table.
// The totals of each open table of `hall` are recalculated without being written:
// the check changes nothing.
QList<Violation> check_invariants(Terminal& t, const QString& hall);

} // namespace quil
