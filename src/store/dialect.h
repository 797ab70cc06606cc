#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>

namespace quil {

class Connection;
class Database;
class DriverError;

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

enum class DroppedObject {
    Table,
    View
};

// The few places where the backends differ.
class Dialect {
public:
    virtual ~Dialect() = default;
    // Run once on a new connection (pragmas, collations).
    virtual void prepare(Database& db) const = 0;
    // The connection closed, and its transaction with it.
    virtual void connection_closed() const {}
    // Run once before the tables are created (objects the column types need).
    virtual void prepare_schema(Database&) const {}
    // The value bound into a date column for a day written dd.MM.yyyy: the text itself
    // where date columns hold texts, a date where they are dates.
    virtual QVariant date_value(const QString& day) const { return day; }
    // An expression that gives the day in date column `column` as the server's own
    // text, dd.MM.yyyy: the column itself where date columns hold texts.
    virtual QString day_as_text(const QString& column) const { return column; }
    // The ODBC SQL type a text value is bound as (SQL_WVARCHAR unless the server
    // wants its columns' own type).
    virtual short text_parameter_type() const;
    // Whether null parameters are written into the statement as NULL (see NullsInText).
    virtual bool nulls_in_text() const { return false; }
    // Whether statements joined by ";" into one text, with their markers in turn,
    // run as one request whose failure at any statement fails the request.
    virtual bool runs_batches() const { return false; }
    // Whether a batch's statements are prepared once by name and run by name
    // (BatchPlans: PREPARE and EXECUTE).
    virtual bool names_batch_plans() const { return false; }
    // What a failed statement's message adds for its reader (empty when nothing).
    virtual QString failure_detail(const DriverError&) const { return {}; }
    // What a statement refused with `message` adds about the value of `params` that
    // made it fail, and its column in `sql` (empty when nothing).
    virtual QString refused_value_detail(const QString&, const QString&, const QVariantList&) const { return {}; }
    // Transactions: statements on the embedded file, the driver's on the servers.
    virtual void begin(Database& db, Connection& connection) const = 0;
    virtual void commit(Database& db, Connection& connection) const = 0;
    virtual void rollback(Database& db, Connection& connection) const = 0;
    // Advances the line code (Q_SETUP.SILME_NO) and answers it as SILME_NO.
    virtual QString line_code_sql() const = 0;
    // "SELECT * FROM `table` WHERE `condition`" that also locks the rows it reads
    // against other writers until the transaction ends.
    virtual QString locking_select(const QString& table, const QString& condition) const = 0;
    virtual qint64 next_bill_number(Database& db) const = 0;
    // A statement that drops the table or view `name` when it exists.
    virtual QString drop_if_exists(DroppedObject kind, const QString& name) const
    {
        return (kind == DroppedObject::View ? QStringLiteral("DROP VIEW IF EXISTS ")
                                            : QStringLiteral("DROP TABLE IF EXISTS ")) +
               name;
    }
    // One try at the exclusive print lock named `key`, owned by the connection's
    // session (print_lock.h): true when it is now held. Where the server can wait
    // for it (print_lock_waits), the try waits at most `wait` there; elsewhere it
    // answers at once. `token` is what the release needs besides the key.
    virtual bool try_print_lock(Database& db, const QString& key, std::chrono::milliseconds wait, int& token) const = 0;
    virtual bool print_lock_waits() const { return false; }
    virtual void release_print_lock(Database& db, const QString& key, int token) const = 0;
    // What follows a unique index's key so that rows without a value stay out of it,
    // as on every backend but SQL Server, whose unique index takes one NULL only
    // (empty: nothing follows).
    virtual QString unique_index_filter(const QStringList&) const { return {}; }
    // DDL of one column; `size` for Text and Char.
    virtual QString column_definition(const QString& name, ColumnType type, int size) const = 0;
};

} // namespace quil
