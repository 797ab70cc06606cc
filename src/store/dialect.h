#pragma once

#include <QString>

class QSqlQuery;

namespace quil {

class Database;

// Column type words of the schema.
enum class ColumnType {
    Id,
    Text,
    Char,
    Int,
    BigInt,
    Float,
    Bit,
    Date
};

// The few places where the backends differ.
class Dialect {
public:
    virtual ~Dialect() = default;
    // Run once on a new connection (pragmas, collations).
    virtual void prepare(Database& db) const = 0;
    // Run once before the tables are created (objects the column types need).
    virtual void prepare_schema(Database&) const {}
    // Items added to an ODBC connection string (how a dead peer is noticed).
    virtual QString connection_options() const { return {}; }
    // Gives a prepared statement its time limit on the server.
    virtual void limit_time(QSqlQuery&, int /*seconds*/) const {}
    // Whether a failed statement failed because the connection is gone.
    virtual bool connection_lost(Database&, const QSqlQuery&) const { return false; }
    // Whether the driver knows the connection to be dead.
    virtual bool connection_dead(Database&) const { return false; }
    // Whether a failed statement ran out of its time limit on a live connection.
    virtual bool timed_out(const QSqlQuery&) const { return false; }
    virtual void begin(Database& db) const = 0;
    virtual void commit(Database& db) const = 0;
    virtual void rollback(Database& db) const = 0;
    virtual qint64 next_line_code(Database& db) const = 0;
    // "SELECT * FROM `table` WHERE `condition`" that also locks the rows it reads
    // against other writers until the transaction ends.
    virtual QString locking_select(const QString& table, const QString& condition) const = 0;
    virtual qint64 next_bill_number(Database& db) const = 0;
    // One try, without waiting, at the exclusive print lock named `key`, owned by
    // the connection's session (print_lock.h): true when it is now held. `token`
    // is what the release needs besides the key.
    virtual bool try_print_lock(Database& db, const QString& key, int& token) const = 0;
    virtual void release_print_lock(Database& db, const QString& key, int token) const = 0;
    // DDL of one column; `size` for Text and Char.
    virtual QString column_definition(const QString& name, ColumnType type, int size) const = 0;
};

} // namespace quil
