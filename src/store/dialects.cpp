#include "store/dialects.h"

#include "core/error.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace quil {

namespace {

// sp_getapplock takes resource names of at most 255 characters.
QString print_lock_resource(const QString& key) { return (QStringLiteral("quil.print.") + key).left(255); }

QChar fold(QChar c)
{
    switch (c.unicode()) {
    case 0x0130: // İ
    case 0x0131: // ı
    case 'I':
        return QChar('i');
    default:
        return c.toCaseFolded();
    }
}

QStringView without_trailing_blanks(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QChar(' '))
        --n;
    return text.first(n);
}

int sqlite_collate_utf16(void*, int len_a, const void* a, int len_b, const void* b)
{
    return compare_text(QStringView(static_cast<const char16_t*>(a), len_a / 2),
                        QStringView(static_cast<const char16_t*>(b), len_b / 2));
}

// The database's own encoding, so that SQLite never converts the texts of an
// index lookup to UTF-16 first. Orders exactly as compare_text: an index built
// by either stays valid for the other.
int sqlite_collate_utf8(void*, int len_a, const void* a, int len_b, const void* b)
{
    return compare_text_utf8(QByteArrayView(static_cast<const char*>(a), len_a),
                             QByteArrayView(static_cast<const char*>(b), len_b));
}

class SqliteDialect : public Dialect {
public:
    void prepare(Database& db) const override
    {
        const QVariant handle = db.handle().driver()->handle();
        auto* connection = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
        if (!connection ||
            sqlite3_create_collation(connection, kTextCollation, SQLITE_UTF8, nullptr, sqlite_collate_utf8) !=
                SQLITE_OK ||
            sqlite3_create_collation(connection, kTextCollation, SQLITE_UTF16, nullptr, sqlite_collate_utf16) !=
                SQLITE_OK)
            throw Error(QStringLiteral("Cannot register the text collation"));
        db.select(QStringLiteral("PRAGMA journal_mode=WAL"));
        db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    // The busy wait on another connection's lock ran out (SQLITE_BUSY).
    bool timed_out(const QSqlQuery& failed) const override
    {
        return failed.lastError().nativeErrorCode() == QLatin1String("5");
    }
    void begin(Database& db) const override { db.exec(QStringLiteral("BEGIN IMMEDIATE")); }
    void commit(Database& db) const override { db.exec(QStringLiteral("COMMIT")); }
    void rollback(Database& db) const override { db.exec(QStringLiteral("ROLLBACK")); }

    qint64 next_line_code(Database& db) const override
    {
        return qint64(db.first(QStringLiteral("UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 "
                                              "RETURNING SILME_NO"))
                          .number("SILME_NO"));
    }
    // A writing transaction holds the whole file (BEGIN IMMEDIATE): a plain read.
    QString locking_select(const QString& table, const QString& condition) const override
    {
        return QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, condition);
    }
    qint64 next_bill_number(Database& db) const override
    {
        qint64 number = 0;
        db.transaction([&] {
            number = qint64(
                db.first(QStringLiteral("SELECT COALESCE(MAX(adisyon), 0) + 1 AS n FROM Q_adisyon")).number("n"));
            db.exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon) VALUES (?)"), {number});
        });
        return number;
    }
    // An flock() on a file beside the database file, one per key: the kernel drops
    // it when the process dies, and two connections of one process exclude each
    // other too (each opens the file itself).
    bool try_print_lock(Database& db, const QString& key, int& token) const override
    {
        const QByteArray path = QFile::encodeName(db.handle().databaseName()) + ".print-" + key.toUtf8().toHex();
        token = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (token < 0)
            throw Error(QStringLiteral("Cannot open the print lock file %1: %2")
                            .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))));
        if (::flock(token, LOCK_EX | LOCK_NB) == 0)
            return true;
        ::close(token);
        return false;
    }
    void release_print_lock(Database&, const QString&, int token) const override { ::close(token); }
    QString column_definition(const QString& name, ColumnType type, int size) const override
    {
        return name + ' ' + column_type(name, type, size);
    }

private:
    static QString column_type(const QString& name, ColumnType type, int size)
    {
        // SQLite does not enforce declared lengths; the check makes an over-long
        // text fail as it does on the server.
        const QString text_rules =
            QStringLiteral(" COLLATE %1 CHECK (length(%2) <= %3)").arg(QLatin1String(kTextCollation), name).arg(size);
        switch (type) {
        case ColumnType::Id:
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::Text:
            return QStringLiteral("VARCHAR(%1)").arg(size) + text_rules;
        case ColumnType::Char:
            return QStringLiteral("CHAR(%1)").arg(size) + text_rules;
        case ColumnType::Int:
        case ColumnType::BigInt:
        case ColumnType::Bit:
            return QStringLiteral("INTEGER");
        case ColumnType::Float:
            return QStringLiteral("REAL");
        case ColumnType::Date:
            return QStringLiteral("VARCHAR(30)");
        }
        return {};
    }
};

// The ODBC handle behind a Qt driver or result handle.
SQLHANDLE odbc_handle(const QVariant& handle)
{
    return handle.isValid() ? *static_cast<const SQLHANDLE*>(handle.data()) : SQL_NULL_HANDLE;
}

// The SQLSTATEs of a failed statement.
QStringList sql_states(const QSqlQuery& query)
{
    QStringList states;
    const SQLHANDLE statement = odbc_handle(query.result()->handle());
    if (statement == SQL_NULL_HANDLE)
        return states;
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1];
    SQLINTEGER native = 0;
    SQLCHAR text[8];
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1;
         SQL_SUCCEEDED(SQLGetDiagRecA(SQL_HANDLE_STMT, statement, i, state, &native, text, sizeof text, &length)); ++i)
        states << QString::fromLatin1(reinterpret_cast<const char*>(state), SQL_SQLSTATE_SIZE);
    return states;
}

// SQL Server and PostgreSQL over ODBC: transactions through the driver; the
// statement time limit is the driver's query timeout.
class OdbcDialect : public Dialect {
public:
    void prepare(Database&) const override {}
    void limit_time(QSqlQuery& query, int seconds) const override
    {
        const SQLHANDLE statement = odbc_handle(query.result()->handle());
        if (statement != SQL_NULL_HANDLE)
            SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(seconds)), 0);
    }
    // Communication errors (class 08) and the server ending the session
    // (57P01 shutdown, 57P02 crash, 57P03 not yet accepting connections).
    bool connection_lost(Database& db, const QSqlQuery& failed) const override
    {
        for (const QString& state : sql_states(failed))
            if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P0")))
                return true;
        return connection_dead(db);
    }
    bool connection_dead(Database& db) const override
    {
        const SQLHANDLE connection = odbc_handle(db.handle().driver()->handle());
        SQLUINTEGER dead = SQL_CD_FALSE;
        return connection != SQL_NULL_HANDLE &&
               SQL_SUCCEEDED(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
               dead == SQL_CD_TRUE;
    }
    // HYT00: the driver's timeout; 57014: the server cancelled the statement.
    bool timed_out(const QSqlQuery& failed) const override
    {
        const QStringList states = sql_states(failed);
        return states.contains(QLatin1String("HYT00")) || states.contains(QLatin1String("57014"));
    }
    void begin(Database& db) const override
    {
        if (!db.handle().transaction())
            throw Error(QStringLiteral("Cannot start a transaction: ") + db.handle().lastError().text());
    }
    void commit(Database& db) const override
    {
        if (!db.handle().commit())
            throw Error(QStringLiteral("Cannot commit: ") + db.handle().lastError().text());
    }
    void rollback(Database& db) const override { db.handle().rollback(); }
};

class SqlServerDialect : public OdbcDialect {
public:
    qint64 next_line_code(Database& db) const override
    {
        return qint64(db.first(QStringLiteral("UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 "
                                              "OUTPUT inserted.SILME_NO"))
                          .number("SILME_NO"));
    }
    // An update lock: other writers wait, readers do not.
    QString locking_select(const QString& table, const QString& condition) const override
    {
        return QStringLiteral("SELECT * FROM %1 WITH (UPDLOCK, ROWLOCK) WHERE %2").arg(table, condition);
    }
    qint64 next_bill_number(Database& db) const override
    {
        return qint64(db.first(QStringLiteral("INSERT INTO Q_adisyon (adisyon) OUTPUT inserted.adisyon "
                                              "SELECT COALESCE(MAX(adisyon), 0) + 1 FROM Q_adisyon "
                                              "WITH (UPDLOCK, HOLDLOCK)"))
                          .number("adisyon"));
    }
    // An application lock of the session: the server releases it when the session ends.
    bool try_print_lock(Database& db, const QString& key, int&) const override
    {
        const Row row = db.first(QStringLiteral("SET NOCOUNT ON; DECLARE @granted INT; "
                                                "EXEC @granted = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                                                "@LockOwner = 'Session', @LockTimeout = 0; "
                                                "SELECT @granted AS granted"),
                                 {print_lock_resource(key)});
        return !row.empty() && row.number("granted") >= 0;
    }
    void release_print_lock(Database& db, const QString& key, int) const override
    {
        db.exec(QStringLiteral("EXEC sp_releaseapplock @Resource = ?, @LockOwner = 'Session'"),
                {print_lock_resource(key)});
    }
    QString column_definition(const QString& name, ColumnType type, int size) const override
    {
        return name + ' ' + column_type(type, size);
    }

private:
    static QString column_type(ColumnType type, int size)
    {
        switch (type) {
        case ColumnType::Id:
            return QStringLiteral("BIGINT IDENTITY(1,1) PRIMARY KEY");
        case ColumnType::Text:
            return QStringLiteral("VARCHAR(%1)").arg(size);
        case ColumnType::Char:
            return QStringLiteral("CHAR(%1)").arg(size);
        case ColumnType::Int:
            return QStringLiteral("INT");
        case ColumnType::BigInt:
            return QStringLiteral("BIGINT");
        case ColumnType::Float:
            return QStringLiteral("FLOAT");
        case ColumnType::Bit:
            return QStringLiteral("BIT");
        case ColumnType::Date:
            return QStringLiteral("DATETIME");
        }
        return {};
    }
};

// Text columns are blank-padded strings without a declared length: PostgreSQL stores
// them as given and compares them without their trailing blanks, under a case-blind
// ICU collation; a check stands in for the declared length.
class PostgresDialect : public OdbcDialect {
public:
    // TCP keepalive finds a peer that went away while the connection was idle.
    QString connection_options() const override { return QStringLiteral(";KeepaliveTime=10;KeepaliveInterval=2"); }
    void prepare_schema(Database& db) const override
    {
        db.exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 "
                               "(provider = icu, locale = 'tr-u-ks-level2', deterministic = false)")
                    .arg(QLatin1String(kTextCollation)));
    }
    qint64 next_line_code(Database& db) const override
    {
        return qint64(db.first(QStringLiteral("UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 "
                                              "RETURNING SILME_NO"))
                          .number("SILME_NO"));
    }
    QString locking_select(const QString& table, const QString& condition) const override
    {
        return QStringLiteral("SELECT * FROM %1 WHERE %2 FOR UPDATE").arg(table, condition);
    }
    qint64 next_bill_number(Database& db) const override
    {
        qint64 number = 0;
        db.transaction([&] {
            db.exec(QStringLiteral("LOCK TABLE Q_adisyon IN SHARE ROW EXCLUSIVE MODE"));
            number = qint64(db.first(QStringLiteral("INSERT INTO Q_adisyon (adisyon) "
                                                    "SELECT COALESCE(MAX(adisyon), 0) + 1 FROM Q_adisyon "
                                                    "RETURNING adisyon"))
                                .number("adisyon"));
        });
        return number;
    }
    // A session-level advisory lock: the server releases it when the session ends.
    // Two keys with one hash share a lock, which only makes them wait for each other.
    bool try_print_lock(Database& db, const QString& key, int&) const override
    {
        return db.first(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(hashtextextended(?, 0)) "
                                       "THEN 1 ELSE 0 END AS granted"),
                        {key})
                   .number("granted") == 1;
    }
    void release_print_lock(Database& db, const QString& key, int) const override
    {
        db.first(QStringLiteral("SELECT pg_advisory_unlock(hashtextextended(?, 0)) AS released"), {key});
    }
    QString column_definition(const QString& name, ColumnType type, int size) const override
    {
        return name + ' ' + column_type(name, type, size);
    }

private:
    static QString column_type(const QString& name, ColumnType type, int size)
    {
        switch (type) {
        case ColumnType::Id:
            return QStringLiteral("BIGSERIAL PRIMARY KEY");
        case ColumnType::Text:
        case ColumnType::Char:
            return QStringLiteral("BPCHAR COLLATE %1 CHECK (char_length(%2) <= %3)")
                .arg(QLatin1String(kTextCollation), name)
                .arg(size);
        case ColumnType::Int:
            return QStringLiteral("INTEGER");
        case ColumnType::BigInt:
            return QStringLiteral("BIGINT");
        case ColumnType::Float:
            return QStringLiteral("DOUBLE PRECISION");
        case ColumnType::Bit:
            return QStringLiteral("SMALLINT");
        case ColumnType::Date:
            return QStringLiteral("VARCHAR(30)");
        }
        return {};
    }
};

} // namespace

int compare_text(QStringView a, QStringView b)
{
    a = without_trailing_blanks(a);
    b = without_trailing_blanks(b);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = fold(a[i]);
        const QChar y = fold(b[i]);
        if (x != y)
            return x.unicode() < y.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compare_text_utf8(QByteArrayView a, QByteArrayView b)
{
    while (!a.isEmpty() && a.back() == ' ')
        a.chop(1);
    while (!b.isEmpty() && b.back() == ' ')
        b.chop(1);
    // ASCII folds to one UTF-16 unit of the same order; from the first other
    // byte on, the rest is compared as UTF-16.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80)
            return compare_text(QString::fromUtf8(a.sliced(i)), QString::fromUtf8(b.sliced(i)));
        const int fx = x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x;
        const int fy = y >= 'A' && y <= 'Z' ? y + ('a' - 'A') : y;
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return compare_text(QString::fromUtf8(a.sliced(n)), QString::fromUtf8(b.sliced(n)));
}

std::unique_ptr<Dialect> make_dialect(Backend backend)
{
    switch (backend) {
    case Backend::Sqlite:
        return std::make_unique<SqliteDialect>();
    case Backend::SqlServer:
        return std::make_unique<SqlServerDialect>();
    case Backend::Postgres:
        return std::make_unique<PostgresDialect>();
    }
    return nullptr;
}

} // namespace quil
