#pragma once

#include <QString>
#include <QStringList>

namespace quil {

// An embedded database file looked at before a program opens it for work: that
// opening switches the file to WAL mode, a change that a file refused afterwards
// must not have got.

// Whether the file exists and starts as every SQLite database file does.
bool is_sqlite_file(const QString& path);

// The terminal's tables that the file lacks (every one of them when it is no
// database), read through a read-only connection: not a byte of it changes.
QStringList missing_tables_in_file(const QString& path);

} // namespace quil
