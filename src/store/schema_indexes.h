#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quil {

class Dialect;

// An index of the terminal's schema: the lookups it runs on every touch, add, send
// and closing find their rows through these.
struct IndexDef {
    QString name;
    QString table;
    QStringList columns; // in key order
    bool unique = false;
};

const QList<IndexDef>& schema_indexes();

// "CREATE [UNIQUE] INDEX name ON table (columns)", with the filter `dialect` puts
// after a unique index's key.
QString create_index_statement(const IndexDef& index, const Dialect& dialect);

} // namespace quil
