#pragma once

#include "store/database.h"

namespace quil {

// quil-db check --write-test: what only the real server shows, tried on the station's
// own database before the first shift. Each step runs in a transaction that is
// rolled back, so nothing stays: a date with a day above 12, Turkish text found by
// its upper case, a NULL, the two counters, and the table lock holding off a second
// connection until its time limit ends the wait. Prints one line per step and the
// count; returns kCheckPassed when every step passed, else kCheckFoundProblems.
int run_write_test(Database& db, const ConnectionParameters& parameters);

} // namespace quil
