#pragma once

#include <QString>

namespace quil {

// quil-db check: connects as the terminal of this station does (quil.conf, and
// POS.INI in `working_directory`) and prints one line per thing the shared database
// lacks for the terminal. Writes nothing to the database. Returns the exit status:
// 0 when nothing is missing, 1 otherwise.
int check_database(const QString& working_directory);

} // namespace quil
