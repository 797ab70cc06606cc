#pragma once

#include "store/driver.h"

#include <QString>
#include <sqltypes.h>
#include <vector>

namespace quil {

// One statement on an ODBC connection. A prepared one binds each value to a
// buffer of its own once and only fills it on later runs, so that the driver
// keeps the statement prepared and the server its plan; texts are declared with
// one length for all runs. The columns of each result are described at the first
// run that has them and kept.
class OdbcQuery : public PreparedQuery {
public:
    enum class Mode {
        Prepared, // prepared at once, run with SQLExecute
        Direct,   // sent as it is by each run, as a batch of its own
    };
    struct Options {
        int limit_seconds;     // 0: none
        SQLSMALLINT text_type; // SQL_VARCHAR or SQL_WVARCHAR
        Mode mode;
    };
    // Throws DriverError.
    OdbcQuery(SQLHDBC connection, const QString& sql, const Options& options);
    ~OdbcQuery() override;
    OdbcQuery(const OdbcQuery&) = delete;
    OdbcQuery& operator=(const OdbcQuery&) = delete;

    void execute(const QVariantList& params) override;
    bool returns_rows() override;
    Rows read_rows() override;
    int rows_affected() override;
    bool next_result() override;
    void finish() override;

private:
    // A value's buffer, bound to its marker as a C type and an SQL type.
    struct Parameter {
        SQLSMALLINT c_type = 0;
        SQLSMALLINT sql_type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        std::vector<char> buffer;
        SQLLEN indicator = 0;
    };
    // How a column's values are read.
    struct Column {
        SQLSMALLINT sql_type = 0;
        SQLULEN size = 0;
    };
    struct Result {
        std::vector<Column> columns;
        std::shared_ptr<const Columns> names;
    };

    void bind(int position, const QVariant& value);
    const Result& described();
    QVariant read(SQLUSMALLINT position, const Column& column);
    QVariant read_text(SQLUSMALLINT position, const Column& column);
    [[noreturn]] void fail(const QString& doing) const;

    SQLHSTMT statement_ = nullptr;
    QString sql_;
    Mode mode_;
    SQLSMALLINT text_type_;
    std::vector<Parameter> parameters_;
    std::vector<Result> results_; // by the result's place in the run
    int result_ = 0;              // the current result's place
    bool open_ = false;           // a run's results may still be pending
    std::vector<char16_t> text_;  // the text read last
};

} // namespace quil
