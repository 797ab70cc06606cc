#pragma once

#include "store/database.h"

#include <QStringList>

namespace quil {

struct StationConfig;

// quil-db check --write-test: what only the real server shows, tried on the station's
// own database before the first shift. Each step runs in a transaction that is
// rolled back, so nothing stays: a date with a day above 12, Turkish text found by
// its upper case, a NULL, the two counters, a sale on a probe table of the station's
// hall (what an add and a closing write, so that a column the site requires, a
// trigger or a permission that refuses them shows), and the table lock holding off
// a second connection until its time limit ends the wait. A server that is lost or
// stops answering ends the test with ConnectionLost instead of failing a step.
struct WriteTestReport {
    QStringList lines;   // one per step ("passed" or "FAILED (why)"), then the count
    bool passed = false; // every step passed
};
// `station`: POS.INI, whose hall (PPOS, else the first hall of Q_Admin) gets the sale.
WriteTestReport run_write_test(Database& db, const ConnectionParameters& parameters, const StationConfig& station);

} // namespace quil
