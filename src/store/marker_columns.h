#pragma once

#include <QString>

namespace quil {

// The column that the `marker`-th "?" (from 0) of a statement is bound to, as the
// terminal writes its statements: a place in the column list of an INSERT's VALUES,
// or the column before a comparison or assignment (`col = ?`, `t.col <> ?`).
// Empty when the statement says no column for it.
QString column_of_marker(const QString& sql, qsizetype marker);

} // namespace quil
