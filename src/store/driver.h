#pragma once

#include "core/error.h"
#include "store/row.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

namespace quil {

// One diagnostic record of a failed engine call: the SQLSTATE (empty on the
// embedded file), the engine's own error number and its text.
struct Diagnostic {
    QString state;
    qint64 native = 0;
    QString message;
};

using Diagnostics = QList<Diagnostic>;

// An engine call that failed, with everything the engine said about it.
class DriverError : public Error {
public:
    DriverError(const QString& message, Diagnostics diagnostics) : Error(message), diagnostics_(std::move(diagnostics))
    {
    }
    const Diagnostics& diagnostics() const { return diagnostics_; }

private:
    Diagnostics diagnostics_;
};

// A statement text prepared once on a connection and run again with new values.
// A text of several statements (batches on the servers) has a result per statement.
class PreparedQuery {
public:
    virtual ~PreparedQuery() = default;
    // Binds `params` to the "?" markers in turn and runs the text; the first
    // statement's result is current. Throws DriverError.
    virtual void execute(const QVariantList& params) = 0;
    // Whether the current result has columns (a query), even with no rows.
    virtual bool returns_rows() = 0;
    // The rows of the current result.
    virtual Rows read_rows() = 0;
    // The rows the current statement changed.
    virtual int rows_affected() = 0;
    // Moves to the next statement's result: false when there is none; throws
    // DriverError when that statement failed.
    virtual bool next_result() = 0;
    // Ends the run: what the server still sends is dropped, locks of the read let go.
    virtual void finish() = 0;
};

// One open connection to an engine.
class Connection {
public:
    virtual ~Connection() = default;
    // Prepares `sql` (any number of "?" markers). Throws DriverError.
    virtual std::unique_ptr<PreparedQuery> prepare(const QString& sql) = 0;
    // Runs a text once, as a batch of its own without markers (session settings,
    // which on some servers last only as long as a prepared statement), and
    // returns the rows of its first result with columns.
    virtual Rows run_once(const QString& sql) = 0;
    // Transactions that the connection's driver keeps (the servers); the embedded
    // file's are statements. Each throws DriverError.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Whether the driver knows the connection to be dead.
    virtual bool dead() = 0;
};

} // namespace quil
