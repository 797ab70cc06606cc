/*
 * Runs one statement on an ODBC connection: values are bound to buffers kept per marker, the
 * statement runs prepared or direct, and each result's columns are described and read row by row
 * into Rows. execute closes the earlier cursor, binds and runs; returns_rows, read_rows,
 * rows_affected and next_result then walk the results in order, and finish closes the cursor. A
 * marker is bound anew only when its value's C type, SQL type, declared size or buffer need
 * changes, so repeated runs of the same kinds of value only refill buffers.
 */
#include "store/odbc_query.h"

#include "store/null_parameters.h"
#include "store/odbc_connection.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <sql.h>
#include <sqlext.h>

namespace quil {

namespace {

// The length every text value is declared with, whatever its own: one declaration
// per statement, so the server keeps one plan for it. A longer text goes as a
// long text of its own length.
constexpr SQLULEN kTextLength = 4000;
// A text column read first into a buffer of its declared size, within these.
constexpr SQLULEN kLeastTextBuffer = 64;
constexpr SQLULEN kMostTextBuffer = 65536;

// How one value is bound: its C and SQL types, the size and decimal digits declared to the driver,
// and the bytes its buffer needs.
struct Binding {
    SQLSMALLINT c_type;
    SQLSMALLINT sql_type;
    SQLULEN size;
    SQLSMALLINT digits;
    std::size_t bytes;
};

// Texts of up to kTextLength characters all declare 4000 with a 4001-unit buffer, so texts of 5
// and of 3000 characters bind alike; a 5000-character text declares 5000 as a long text with a
// 5001-unit buffer, national unless text_type is SQL_VARCHAR.
Binding text_binding(qsizetype length, SQLSMALLINT text_type)
{
    const auto characters = SQLULEN(length);
    if (characters <= kTextLength)
        return {SQL_C_WCHAR, text_type, kTextLength, 0, (kTextLength + 1) * sizeof(char16_t)};
    const SQLSMALLINT long_type = text_type == SQL_VARCHAR ? SQL_LONGVARCHAR : SQL_WLONGVARCHAR;
    return {SQL_C_WCHAR, long_type, characters, 0, (characters + 1) * sizeof(char16_t)};
}

Binding binding_for(const QVariant& value, SQLSMALLINT text_type)
{
    // Types not listed here, QString among them, bind as text; an invalid variant binds as a text
    // of length 0, which declares 4000.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return {SQL_C_BIT, SQL_BIT, 1, 0, sizeof(unsigned char)};
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return {SQL_C_SLONG, SQL_INTEGER, 10, 0, sizeof(SQLINTEGER)};
    // Unsigned int goes with the 64-bit types because its values can exceed SQLINTEGER's range.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return {SQL_C_SBIGINT, SQL_BIGINT, 19, 0, sizeof(SQLBIGINT)};
    case QMetaType::Double:
    case QMetaType::Float:
        return {SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, sizeof(SQLDOUBLE)};
    case QMetaType::QDate:
        return {SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, sizeof(SQL_DATE_STRUCT)};
    case QMetaType::QDateTime:
        // Precision 23 with 3 fraction digits carries milliseconds, which fill writes as
        // nanoseconds.
        return {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, sizeof(SQL_TIMESTAMP_STRUCT)};
    case QMetaType::QByteArray: {
        // At least one byte, so a buffer exists and the declared size is not 0 even for an empty
        // array.
        const auto length = std::max<SQLULEN>(SQLULEN(value.toByteArray().size()), 1);
        return {SQL_C_BINARY, SQL_VARBINARY, length, 0, length};
    }
    default:
        return text_binding(value.isValid() ? value.toString().size() : 0, text_type);
    }
}

// Copies the value's bytes to the start of the buffer, which binding_for sized for this C type.
template <typename T> void store(std::vector<char>& buffer, const T& value)
{
    std::memcpy(buffer.data(), &value, sizeof value);
}

// Returns the indicator: the byte length for binary and text, the binding's fixed size for the
// others. Text goes without a terminator, its length in bytes: 3 characters give 6.
SQLLEN fill(std::vector<char>& buffer, const Binding& binding, const QVariant& value)
{
    switch (binding.c_type) {
    case SQL_C_BIT:
        store(buffer, static_cast<unsigned char>(value.toBool() ? 1 : 0));
        break;
    case SQL_C_SLONG:
        store(buffer, SQLINTEGER(value.toInt()));
        break;
    case SQL_C_SBIGINT:
        store(buffer, SQLBIGINT(value.toLongLong()));
        break;
    case SQL_C_DOUBLE:
        store(buffer, SQLDOUBLE(value.toDouble()));
        break;
    case SQL_C_TYPE_DATE: {
        const QDate date = value.toDate();
        store(buffer, SQL_DATE_STRUCT{SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()), SQLUSMALLINT(date.day())});
        break;
    }
    case SQL_C_TYPE_TIMESTAMP: {
        const QDateTime stamp = value.toDateTime();
        const QDate date = stamp.date();
        const QTime time = stamp.time();
        store(buffer,
              SQL_TIMESTAMP_STRUCT{SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()), SQLUSMALLINT(date.day()),
                                   SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()), SQLUSMALLINT(time.second()),
                                   SQLUINTEGER(time.msec()) * 1000000});
        break;
    }
    case SQL_C_BINARY: {
        const QByteArray bytes = value.toByteArray();
        std::memcpy(buffer.data(), bytes.constData(), std::size_t(bytes.size()));
        return SQLLEN(bytes.size());
    }
    default: {
        const QString text = value.toString();
        const std::size_t bytes = std::size_t(text.size()) * sizeof(char16_t);
        std::memcpy(buffer.data(), text.utf16(), bytes);
        return SQLLEN(bytes);
    }
    }
    return SQLLEN(binding.bytes);
}

// Reads one fixed-size value of the row fetched last into `value`; returns false for NULL and
// throws when the call fails.
template <typename T> bool read_fixed(SQLHSTMT statement, SQLUSMALLINT position, SQLSMALLINT c_type, T& value)
{
    SQLLEN indicator = 0;
    const SQLRETURN done = SQLGetData(statement, position, c_type, &value, sizeof value, &indicator);
    if (!SQL_SUCCEEDED(done))
        throw odbc_error(SQL_HANDLE_STMT, statement, QStringLiteral("Cannot read column %1").arg(position));
    return indicator != SQL_NULL_DATA;
}

// A null QVariant that still carries the column's type.
QVariant null_of(QMetaType type) { return QVariant(type); }

} // namespace

OdbcQuery::OdbcQuery(SQLHDBC connection, const QString& sql, const Options& options)
    : sql_(sql), mode_(options.mode), text_type_(options.text_type)
{
    const int limit_seconds = options.limit_seconds;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement_)))
        throw odbc_error(SQL_HANDLE_DBC, connection, QStringLiteral("Cannot make a statement"));
    // Only a positive limit is set; 0 leaves the driver's default.
    if (limit_seconds > 0)
        SQLSetStmtAttr(statement_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(limit_seconds)), 0);
    // Prepared mode sends the text to the driver once, here; direct mode sends it at each execute.
    if (mode_ == Mode::Prepared &&
        !SQL_SUCCEEDED(SQLPrepareW(statement_, reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(sql_.utf16())),
                                   SQLINTEGER(sql_.size())))) {
        const DriverError error = odbc_error(SQL_HANDLE_STMT, statement_, QString());
        // The error is read before the handle is freed, and the handle is freed here because the
        // destructor does not run when the constructor throws.
        SQLFreeHandle(SQL_HANDLE_STMT, statement_);
        throw error;
    }
}

OdbcQuery::~OdbcQuery() { SQLFreeHandle(SQL_HANDLE_STMT, statement_); }

void OdbcQuery::fail(const QString& doing) const { throw odbc_error(SQL_HANDLE_STMT, statement_, doing); }

void OdbcQuery::bind(int position, const QVariant& value)
{
    // execute sized parameters_ to the number of values, so `position` is always in range.
    Parameter& parameter = parameters_[std::size_t(position)];
    const Binding binding = binding_for(value, text_type_);
    // A text of 10 characters after one of 3000 matches (both declare 4000) and only refills the
    // buffer, which keeps the bound address valid.
    const bool same = parameter.c_type == binding.c_type && parameter.sql_type == binding.sql_type &&
                      parameter.size == binding.size && parameter.buffer.size() >= binding.bytes;
    if (!same) {
        parameter.c_type = binding.c_type;
        parameter.sql_type = binding.sql_type;
        parameter.size = binding.size;
        parameter.digits = binding.digits;
        // assign may move the buffer, which is why SQLBindParameter is called again with the new
        // address.
        parameter.buffer.assign(binding.bytes, 0);
        if (!SQL_SUCCEEDED(SQLBindParameter(statement_, SQLUSMALLINT(position + 1), SQL_PARAM_INPUT, binding.c_type,
                                            binding.sql_type, binding.size, binding.digits, parameter.buffer.data(),
                                            SQLLEN(parameter.buffer.size()), &parameter.indicator))) {
            // A c_type of 0 matches no binding, so the next bind of this marker binds it again.
            parameter.c_type = 0; // bound anew at the next run
            fail(QStringLiteral("Cannot bind value %1").arg(position + 1));
        }
    }
    // The indicator is bound by its address, so the value set here is what the driver reads at the
    // next execute.
    parameter.indicator = is_null_parameter(value) ? SQL_NULL_DATA : fill(parameter.buffer, binding, value);
}

void OdbcQuery::execute(const QVariantList& params)
{
    // The cursor of the previous run is closed before the statement runs again.
    finish();
    // A different number of values unbinds every marker and starts fresh Parameters with c_type 0,
    // so each one is bound anew; the same number keeps the earlier bindings.
    if (parameters_.size() != std::size_t(params.size())) {
        SQLFreeStmt(statement_, SQL_RESET_PARAMS);
        parameters_ = std::vector<Parameter>(std::size_t(params.size()));
    }
    for (qsizetype i = 0; i < params.size(); ++i)
        bind(int(i), params[i]);
    // Results are counted from 0 in each run; the index picks the place in results_, where
    // descriptions from earlier runs are kept.
    result_ = 0;
    open_ = true;
    const SQLRETURN done =
        mode_ == Mode::Prepared
            ? SQLExecute(statement_)
            : SQLExecDirectW(statement_, reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(sql_.utf16())),
                             SQLINTEGER(sql_.size()));
    // SQL_NO_DATA is no failure: an UPDATE or DELETE that touches no row returns it.
    if (!SQL_SUCCEEDED(done) && done != SQL_NO_DATA)
        fail(QString());
}

bool OdbcQuery::returns_rows()
{
    SQLSMALLINT columns = 0;
    // A failed count of the columns reads as a result without rows.
    return SQL_SUCCEEDED(SQLNumResultCols(statement_, &columns)) && columns > 0;
}

const OdbcQuery::Result& OdbcQuery::described()
{
    // results_ grows to hold the current place; a Result found there with names and the same
    // column count is reused, so Rows of later runs share its Columns.
    if (results_.size() <= std::size_t(result_))
        results_.resize(std::size_t(result_) + 1);
    Result& result = results_[std::size_t(result_)];
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement_, &count)))
        fail(QStringLiteral("Cannot count the columns"));
    if (result.names && result.columns.size() == std::size_t(count))
        return result;
    result.columns.clear();
    QStringList names;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
        SQLWCHAR name[256];
        SQLSMALLINT name_length = 0;
        Column column;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(statement_, i, name, SQLSMALLINT(std::size(name)), &name_length,
                                           &column.sql_type, &column.size, &digits, &nullable)))
            fail(QStringLiteral("Cannot describe column %1").arg(i));
        // name_length reports the full length of a longer name, so it is clamped to the buffer
        // less its terminator.
        names.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                        std::min<qsizetype>(name_length, qsizetype(std::size(name)) - 1)));
        result.columns.push_back(column);
    }
    // Every row of this result shares this one Columns object.
    result.names = std::make_shared<const Columns>(names);
    return result;
}

Rows OdbcQuery::read_rows()
{
    const Result& result = described();
    Rows rows;
    while (true) {
        const SQLRETURN fetched = SQLFetch(statement_);
        if (fetched == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(fetched))
            fail(QStringLiteral("Cannot read a row"));
        QVariantList values;
        values.reserve(qsizetype(result.columns.size()));
        // Columns are read from 1 upward, in the order SQLGetData accepts from every driver.
        for (std::size_t i = 0; i < result.columns.size(); ++i)
            values.append(read(SQLUSMALLINT(i + 1), result.columns[i]));
        rows.append(Row(result.names, std::move(values)));
    }
    return rows;
}

QVariant OdbcQuery::read(SQLUSMALLINT position, const Column& column)
{
    // BIT and small integers come back as int, BIGINT as qlonglong, decimal and floating types as
    // double, dates as QDate and timestamps as QDateTime; any other type is read through
    // read_text.
    switch (column.sql_type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: {
        SQLINTEGER value = 0;
        return read_fixed(statement_, position, SQL_C_SLONG, value) ? QVariant(int(value))
                                                                    : null_of(QMetaType::fromType<int>());
    }
    case SQL_BIGINT: {
        SQLBIGINT value = 0;
        return read_fixed(statement_, position, SQL_C_SBIGINT, value) ? QVariant(qlonglong(value))
                                                                      : null_of(QMetaType::fromType<qlonglong>());
    }
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        SQLDOUBLE value = 0;
        return read_fixed(statement_, position, SQL_C_DOUBLE, value) ? QVariant(double(value))
                                                                     : null_of(QMetaType::fromType<double>());
    }
    case SQL_TYPE_DATE:
    case SQL_DATE: {
        SQL_DATE_STRUCT value{};
        return read_fixed(statement_, position, SQL_C_TYPE_DATE, value)
                   ? QVariant(QDate(value.year, value.month, value.day))
                   : null_of(QMetaType::fromType<QDate>());
    }
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT value{};
        if (!read_fixed(statement_, position, SQL_C_TYPE_TIMESTAMP, value))
            return null_of(QMetaType::fromType<QDateTime>());
        return QDateTime(QDate(value.year, value.month, value.day),
                         QTime(value.hour, value.minute, value.second, int(value.fraction / 1000000)));
    }
    default:
        return read_text(position, column);
    }
}

QVariant OdbcQuery::read_text(SQLUSMALLINT position, const Column& column)
{
    // The buffer wants the declared size plus a terminator, between 64 and 65536 units: a column
    // of 10 wants 64, one of 200 wants 201; text_ is resized only when it is smaller than that.
    const SQLULEN wanted = std::clamp<SQLULEN>(column.size + 1, kLeastTextBuffer, kMostTextBuffer);
    if (text_.size() < wanted)
        text_.resize(wanted);
    QString text;
    while (true) {
        SQLLEN indicator = 0;
        const SQLRETURN done = SQLGetData(statement_, position, SQL_C_WCHAR, text_.data(),
                                          SQLLEN(text_.size() * sizeof(char16_t)), &indicator);
        // After the last part of a text read in parts, SQL_NO_DATA ends the loop with what was
        // gathered.
        if (done == SQL_NO_DATA)
            return text;
        if (!SQL_SUCCEEDED(done))
            fail(QStringLiteral("Cannot read column %1").arg(position));
        if (indicator == SQL_NULL_DATA)
            return QVariant(QMetaType::fromType<QString>());
        const auto room = qsizetype(text_.size()) - 1; // the last place holds the terminating zero
        // The indicator gives the bytes still to come; the value fits when that is known and at
        // most `room` units: with 64 units, 100 bytes (50 units) fit and 200 bytes (100 units) do
        // not.
        const bool whole = indicator != SQL_NO_TOTAL && indicator / qsizetype(sizeof(char16_t)) <= room;
        if (whole) {
            text.append(QStringView(text_.data(), indicator / qsizetype(sizeof(char16_t))));
            return text;
        }
        // Cut to the buffer: the rest comes with the next call.
        text.append(QStringView(text_.data(), room));
        // With a known total the buffer is sized for the rest plus a terminator: 100 units with
        // room 63 give 38, so the next call fits; without a total the next call uses the same
        // size.
        if (indicator != SQL_NO_TOTAL)
            text_.resize(std::size_t(indicator / qsizetype(sizeof(char16_t)) - room + 1));
    }
}

int OdbcQuery::rows_affected()
{
    // The count starts at -1, the value the driver gives where no count applies.
    SQLLEN count = -1;
    SQLRowCount(statement_, &count);
    return int(count);
}

bool OdbcQuery::next_result()
{
    // Moves to the next result of the batch; SQL_NO_DATA means none is left.
    const SQLRETURN done = SQLMoreResults(statement_);
    if (done == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(done))
        fail(QString());
    ++result_;
    return true;
}

void OdbcQuery::finish()
{
    // open_ keeps finish from closing a cursor no run has opened; the handle stays allocated and
    // its bindings stay for the next execute.
    if (open_)
        SQLFreeStmt(statement_, SQL_CLOSE);
    open_ = false;
}

} // namespace quil
