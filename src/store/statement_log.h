#pragma once

#include "store/database.h"

#include <QString>

namespace quil {

// When the environment variable QUIL_STATEMENT_LOG names a file, every distinct
// statement text a process runs is appended to it once, as one line:
// "backend<TAB>origin<TAB>text", origin "code" for the terminal's statements and
// "backend" for those worded for one backend (Database::BackendSpecific). Test runs
// collect the statements that way for the T-SQL parse check.
void log_statement(Backend backend, bool backend_specific, const QString& sql);

} // namespace quil
