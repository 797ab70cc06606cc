#pragma once

#include "store/dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quil {

class Database;

struct ColumnDef {
    QString name;
    ColumnType type;
    int size = 0;
    QString default_value; // empty: none
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
};

// Every table and column the terminal names, with the types of the shared database.
const QList<TableDef>& schema_tables();

// The ids of the actions that stations took while the server was out of reach and
// wrote when it answered again. Only the server backends keep such actions: an
// embedded file made before the table existed still serves.
inline const QString kOutageActionsTable = QStringLiteral("Q_outage_actions");

// The statement that creates a table as this backend words it.
QString create_table_statement(const TableDef& table, const Dialect& dialect);

// The read-only views over those tables that the terminal selects from.
QStringList schema_views();

// Drops the terminal's tables and views from a server database (not SQLite, whose
// file is simply created anew).
void drop_schema(Database& db);

// Creates the tables, their lookup indexes and the read-only views on an empty database.
void create_schema(Database& db);

// The rows a new database starts with (the counters); create_schema inserts them.
void insert_initial_rows(Database& db);

} // namespace quil
