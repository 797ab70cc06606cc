#pragma once

#include <QString>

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
    virtual void begin(Database& db) const = 0;
    virtual void commit(Database& db) const = 0;
    virtual void rollback(Database& db) const = 0;
    virtual qint64 next_line_code(Database& db) const = 0;
    // "SELECT * FROM `table` WHERE `condition`" that also locks the rows it reads
    // against other writers until the transaction ends.
    virtual QString locking_select(const QString& table, const QString& condition) const = 0;
    virtual qint64 next_bill_number(Database& db) const = 0;
    // DDL of one column; `size` for Text and Char.
    virtual QString column_definition(const QString& name, ColumnType type, int size) const = 0;
};

} // namespace quil
