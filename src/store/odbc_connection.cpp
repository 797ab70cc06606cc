/*
 * Wraps an ODBC environment handle and a connection handle: the constructor allocates both and
 * connects, and the destructor disconnects and frees them. Statements are made as OdbcQuery
 * objects on the connection handle, prepared or sent directly. Failures become DriverError built
 * from the driver's diagnostic records. A transaction turns autocommit off, and each commit or
 * rollback turns it back on.
 */
#include "store/odbc_connection.h"

#include "store/odbc_query.h"

#include <QStringList>
#include <sql.h>
#include <sqlext.h>

namespace quil {

namespace {

QString from_wide(const SQLWCHAR* text, qsizetype length)
{
    // Reads exactly `length` units, treating each SQLWCHAR as one UTF-16 unit.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// Passes the QString's own UTF-16 storage to calls that take a non-const pointer; it is used for
// input strings only, and the QString must outlive the call.
SQLWCHAR* wide(const QString& text) { return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(text.utf16())); }

// Integer attribute values travel in the pointer argument itself, as SQLSetEnvAttr and
// SQLSetConnectAttr take them.
SQLPOINTER attribute(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

} // namespace

Diagnostics odbc_diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    Diagnostics found;
    if (handle == SQL_NULL_HANDLE)
        return found;
    // Diagnostic records are numbered from 1; the loop ends at the first record SQLGetDiagRecW
    // does not return, which is the one after the last.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[1024];
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRecW(type, handle, record, state, &native, text, SQLSMALLINT(std::size(text)), &length)))
            break;
        // `length` reports the message's full length even when it was cut to the buffer, so it is
        // clamped to the buffer less its terminator: a 2000-character message gives 1023
        // characters.
        found.append({from_wide(state, SQL_SQLSTATE_SIZE), native,
                      from_wide(text, std::min<qsizetype>(length, qsizetype(std::size(text)) - 1)).trimmed()});
    }
    return found;
}

DriverError odbc_error(SQLSMALLINT type, SQLHANDLE handle, const QString& doing)
{
    Diagnostics diagnostics = odbc_diagnostics(type, handle);
    QStringList texts;
    for (const Diagnostic& diagnostic : std::as_const(diagnostics))
        texts.append(diagnostic.message);
    // The messages are joined by spaces; with `doing` given the text reads e.g. "Cannot commit: "
    // followed by them.
    QString said = texts.isEmpty() ? QStringLiteral("the driver gave no reason") : texts.join(' ');
    return DriverError(doing.isEmpty() ? said : doing + QStringLiteral(": ") + said, std::move(diagnostics));
}

OdbcConnection::OdbcConnection(const OdbcOptions& options)
    : statement_limit_seconds_(options.statement_limit_seconds), text_type_(options.text_type)
{
    const QString& connection_string = options.connection_string;
    // Each failing step frees what was allocated before it, because the destructor does not run
    // for a constructor that throws.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_)))
        throw DriverError(QStringLiteral("Cannot start the ODBC driver manager"), {});
    // ODBC 3 behaviour is set on the environment before a connection handle is allocated from it.
    SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, attribute(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_))) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
        throw DriverError(QStringLiteral("Cannot make an ODBC connection"), {});
    }
    // The same number of seconds bounds the login and each later request on the connection.
    SQLSetConnectAttr(connection_, SQL_ATTR_LOGIN_TIMEOUT, attribute(SQLULEN(options.login_timeout_seconds)), 0);
    SQLSetConnectAttr(connection_, SQL_ATTR_CONNECTION_TIMEOUT, attribute(SQLULEN(options.login_timeout_seconds)), 0);
    SQLSMALLINT completed_length = 0;
    // No window handle and no buffer for the completed string are given; SQL_DRIVER_NOPROMPT makes
    // a missing attribute fail instead of asking.
    const SQLRETURN connected =
        SQLDriverConnectW(connection_, nullptr, wide(connection_string), SQLSMALLINT(connection_string.size()), nullptr,
                          0, &completed_length, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(connected)) {
        // The driver's words only: they never quote the connection string back.
        const DriverError error = odbc_error(SQL_HANDLE_DBC, connection_, QString());
        SQLFreeHandle(SQL_HANDLE_DBC, connection_);
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
        throw error;
    }
}

OdbcConnection::~OdbcConnection()
{
    SQLDisconnect(connection_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

std::unique_ptr<PreparedQuery> OdbcConnection::prepare(const QString& sql)
{
    return std::make_unique<OdbcQuery>(
        connection_, sql, OdbcQuery::Options{statement_limit_seconds_, text_type_, OdbcQuery::Mode::Prepared});
}

Rows OdbcConnection::run_once(const QString& sql)
{
    OdbcQuery query(connection_, sql, {statement_limit_seconds_, text_type_, OdbcQuery::Mode::Direct});
    query.execute({});
    // Results without columns, such as the row counts of statements before a SELECT in the batch,
    // are skipped up to the first one with rows; a batch without any returns no rows.
    while (!query.returns_rows())
        if (!query.next_result())
            return {};
    Rows rows = query.read_rows();
    // Closes the cursor, which also drops any results of the batch after this one.
    query.finish();
    return rows;
}

void OdbcConnection::set_autocommit(bool on, const QString& doing)
{
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT,
                                         attribute(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0)))
        throw odbc_error(SQL_HANDLE_DBC, connection_, doing);
}

void OdbcConnection::end_transaction(SQLSMALLINT completion, const QString& doing)
{
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection_, completion)))
        throw odbc_error(SQL_HANDLE_DBC, connection_, doing);
    // Autocommit comes back on after a commit and after a rollback alike, so the statement after a
    // transaction commits by itself.
    set_autocommit(true, doing);
}

void OdbcConnection::begin() { set_autocommit(false, QStringLiteral("Cannot start a transaction")); }

void OdbcConnection::commit() { end_transaction(SQL_COMMIT, QStringLiteral("Cannot commit")); }

void OdbcConnection::rollback() { end_transaction(SQL_ROLLBACK, QStringLiteral("Cannot roll back")); }

bool OdbcConnection::dead()
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A failed query of the attribute counts as alive; only a reported SQL_CD_TRUE makes the
    // connection dead.
    return SQL_SUCCEEDED(SQLGetConnectAttr(connection_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

} // namespace quil
