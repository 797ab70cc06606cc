#include "store/dialects.h"

#include "core/error.h"
#include "store/driver.h"
#include "store/marker_columns.h"
#include "store/writer_queue.h"

#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/file.h>
#include <unistd.h>

namespace quil {

namespace {

// Whether the single-byte or double-byte Windows code page `code_page` holds every
// character of `text`.
bool code_page_holds(int code_page, const QString& text)
{
    const iconv_t converter = iconv_open(QStringLiteral("CP%1").arg(code_page).toLatin1().constData(), "UTF-8");
    if (converter == iconv_t(-1))
        return true; // a code page this system does not know is not blamed
    const auto close = qScopeGuard([&] { iconv_close(converter); });
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 4 + 4, '\0');
    char* in_at = in.data();
    char* out_at = out.data();
    size_t in_left = size_t(in.size());
    size_t out_left = size_t(out.size());
    return iconv(converter, &in_at, &in_left, &out_at, &out_left) != size_t(-1);
}

// sp_getapplock takes resource names of at most 255 characters.
QString print_lock_resource(const QString& key) { return (QStringLiteral("quil.print.") + key).left(255); }

class SqliteDialect : public Dialect {
public:
    void prepare(Database& db) const override
    {
        // A time limit of 0 or less waits for no lock, and so queues for none.
        const QString& file = db.parameters().sqlite_path;
        if (db.query_timeout_seconds() > 0 && !writers_ && file != QLatin1String(":memory:"))
            writers_ = std::make_unique<WriterQueue>(file);
        db.select(QStringLiteral("PRAGMA journal_mode=WAL"));
        db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    void connection_closed() const override { leave_queue(); }
    // A new file's indexes are built with today's order of the text collation.
    void prepare_schema(Database& db) const override
    {
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kTextCollationVersion));
    }
    // A writing transaction queues for the file (WriterQueue), then takes its lock.
    void begin(Database& db, Connection&) const override
    {
        if (writers_ &&
            writers_->enter(std::chrono::seconds(db.query_timeout_seconds())) == WriterQueue::Entry::TimedOut)
            throw NoAnswer(QStringLiteral("The database did not answer within %1 s: another connection kept "
                                          "the database file's write lock")
                               .arg(db.query_timeout_seconds()));
        try {
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (...) {
            leave_queue();
            throw;
        }
    }
    void commit(Database& db, Connection&) const override
    {
        db.exec(QStringLiteral("COMMIT"));
        leave_queue();
    }
    void rollback(Database& db, Connection&) const override
    {
        const auto leave = qScopeGuard([this] { leave_queue(); });
        db.exec(QStringLiteral("ROLLBACK"));
    }

    QString line_code_sql() const override
    {
        return QStringLiteral("UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 RETURNING SILME_NO");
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
    bool try_print_lock(Database& db, const QString& key, std::chrono::milliseconds, int& token) const override
    {
        const QByteArray path = QFile::encodeName(db.parameters().sqlite_path) + ".print-" + key.toUtf8().toHex();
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
    void leave_queue() const
    {
        if (writers_)
            writers_->leave();
    }

    // Made with the connection's first set-up, kept over reconnects.
    mutable std::unique_ptr<WriterQueue> writers_;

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

// SQL Server and PostgreSQL over ODBC: transactions through the driver; the
// statement time limit is the driver's query timeout.
class OdbcDialect : public Dialect {
public:
    void prepare(Database&) const override {}
    void begin(Database&, Connection& connection) const override { connection.begin(); }
    void commit(Database&, Connection& connection) const override { connection.commit(); }
    void rollback(Database&, Connection& connection) const override { connection.rollback(); }
};

class SqlServerDialect : public OdbcDialect {
public:
    // The cash desk reads the tables as dbo's; unqualified names would create them in
    // the login's default schema instead.
    void prepare_schema(Database& db) const override
    {
        const Rows answer = db.select(QStringLiteral("SELECT SCHEMA_NAME() AS schema_name"));
        if (answer.isEmpty()) // a database that only takes statements answers nothing
            return;
        const QString schema = answer.front().text(QStringLiteral("schema_name"));
        if (schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            throw Error(QStringLiteral("the login's default schema is %1, but the cash desk reads the tables of dbo: "
                                       "make dbo its default schema (ALTER USER ... WITH DEFAULT_SCHEMA = dbo)")
                            .arg(schema));
    }
    // The session's language and date format are stated, not left to the login's
    // defaults, and the database's collation and its code page are read for the
    // messages. SET in a prepared statement ends with it: they go as a batch of their own.
    void prepare(Database& db) const override
    {
        const Rows answer = db.run_unprepared(QStringLiteral(
            "SET LANGUAGE us_english; SET DATEFORMAT ymd; "
            "SELECT CONVERT(VARCHAR(128), DATABASEPROPERTYEX(DB_NAME(), 'Collation')) AS collation_name, "
            "CONVERT(INT, COLLATIONPROPERTY(CONVERT(VARCHAR(128), DATABASEPROPERTYEX(DB_NAME(), 'Collation')), "
            "'CodePage')) AS code_page"));
        const Row database = answer.isEmpty() ? Row() : answer.front();
        collation_ = database.has(QStringLiteral("collation_name")) ? database.text(QStringLiteral("collation_name"))
                                                                    : QString();
        code_page_ = database.has(QStringLiteral("code_page")) ? int(database.number(QStringLiteral("code_page"))) : 0;
    }
    bool nulls_in_text() const override { return true; }
    // A national text bound into a VARCHAR column loses, without an error, every
    // character the database's code page lacks; a VARCHAR value makes the driver
    // convert it, and fail on such a character. It also compares with the columns
    // without converting them.
    short text_parameter_type() const override { return SQL_VARCHAR; }
    // The driver finds no character of the database's code page for a text and names
    // neither: the database's collation says which code page that is.
    QString failure_detail(const DriverError& failed) const override
    {
        if (collation_.isEmpty() || !failed.message().contains(QLatin1String("server's character set")))
            return {};
        return QStringLiteral(" (the database's collation: %1)").arg(collation_);
    }
    // The driver names neither the text nor its column: the first text the code page
    // cannot hold, and the column the statement binds it to.
    QString refused_value_detail(const QString& message, const QString& sql, const QVariantList& params) const override
    {
        if (code_page_ <= 0 || !message.contains(QLatin1String("server's character set")))
            return {};
        for (qsizetype i = 0; i < params.size(); ++i) {
            const QString text = params[i].metaType().id() == QMetaType::QString ? params[i].toString() : QString();
            if (text.isEmpty() || code_page_holds(code_page_, text))
                continue;
            const QString column = column_of_marker(sql, i);
            return QStringLiteral(": the text '%1'%2 has a character that code page %3 lacks")
                .arg(text, column.isEmpty() ? QString() : QStringLiteral(" for ") + column)
                .arg(code_page_);
        }
        return {};
    }
    // A date goes typed: a text would be read by the session's date format.
    QVariant date_value(const QString& day) const override
    {
        const QDate date = QDate::fromString(day, QStringLiteral("dd.MM.yyyy"));
        return date.isValid() ? QVariant(date) : QVariant(day);
    }
    // Style 104 is dd.mm.yyyy whatever the session's language and date format.
    QString day_as_text(const QString& column) const override
    {
        return QStringLiteral("CONVERT(VARCHAR(10), %1, 104)").arg(column);
    }
    QString line_code_sql() const override
    {
        return QStringLiteral("UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 OUTPUT inserted.SILME_NO");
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
    QString drop_if_exists(DroppedObject kind, const QString& name) const override
    {
        const bool view = kind == DroppedObject::View;
        return QStringLiteral("IF OBJECT_ID('%1', '%2') IS NOT NULL DROP %3 %1")
            .arg(name, view ? QStringLiteral("V") : QStringLiteral("U"),
                 view ? QStringLiteral("VIEW") : QStringLiteral("TABLE"));
    }
    // An application lock of the session: the server releases it when the session ends.
    // The server waits for it and grants it as soon as its holder lets it go.
    bool try_print_lock(Database& db, const QString& key, std::chrono::milliseconds wait, int&) const override
    {
        const Row row = db.first(QStringLiteral("SET NOCOUNT ON; DECLARE @granted INT; "
                                                "EXEC @granted = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                                                "@LockOwner = 'Session', @LockTimeout = ?; "
                                                "SELECT @granted AS granted"),
                                 {print_lock_resource(key), qint64(wait.count())});
        return !row.empty() && row.number("granted") >= 0;
    }
    bool print_lock_waits() const override { return true; }
    void release_print_lock(Database& db, const QString& key, int) const override
    {
        db.exec(QStringLiteral("EXEC sp_releaseapplock @Resource = ?, @LockOwner = 'Session'"),
                {print_lock_resource(key)});
    }
    // The cash desk opens bill records before they have a number.
    QString unique_index_filter(const QStringList& columns) const override
    {
        QStringList present;
        for (const QString& column : columns)
            present << column + QStringLiteral(" IS NOT NULL");
        return QStringLiteral(" WHERE ") + present.join(QStringLiteral(" AND "));
    }
    QString column_definition(const QString& name, ColumnType type, int size) const override
    {
        return name + ' ' + column_type(type, size);
    }

private:
    mutable QString collation_; // of the connection's database, read by prepare()
    mutable int code_page_ = 0; // of that collation's VARCHAR texts; 0 when not known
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
    // psqlODBC sends statements joined by ";" in one request, with the BEGIN of an
    // open transaction; the server runs a request outside a transaction as one,
    // stops at the first statement that fails and the driver fails the execute with
    // its error, which rolls the transaction back.
    bool runs_batches() const override { return true; }
    bool names_batch_plans() const override { return true; }
    void prepare_schema(Database& db) const override
    {
        db.exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 "
                               "(provider = icu, locale = 'tr-u-ks-level2', deterministic = false)")
                    .arg(QLatin1String(kTextCollation)));
    }
    QString line_code_sql() const override
    {
        return QStringLiteral("UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 RETURNING SILME_NO");
    }
    QString locking_select(const QString& table, const QString& condition) const override
    {
        return QStringLiteral("SELECT * FROM %1 WHERE %2 FOR UPDATE").arg(table, condition);
    }
    qint64 next_bill_number(Database& db) const override
    {
        qint64 number = 0;
        db.transaction([&] {
            const QList<Rows> answers =
                db.batch({{QStringLiteral("LOCK TABLE Q_adisyon IN SHARE ROW EXCLUSIVE MODE"), {}},
                          {QStringLiteral("INSERT INTO Q_adisyon (adisyon) "
                                          "SELECT COALESCE(MAX(adisyon), 0) + 1 FROM Q_adisyon RETURNING adisyon"),
                           {}}});
            number = qint64(answers[1].value(0).number("adisyon"));
        });
        return number;
    }
    // A session-level advisory lock: the server releases it when the session ends.
    // Two keys with one hash share a lock, which only makes them wait for each other.
    bool try_print_lock(Database& db, const QString& key, std::chrono::milliseconds, int&) const override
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

short Dialect::text_parameter_type() const { return SQL_WVARCHAR; }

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
