#include "store/sqlite_connection.h"

#include "store/null_parameters.h"
#include "store/text_collation.h"

#include <QFile>
#include <chrono>
#include <cstdint>
#include <sqlite3.h>
#include <thread>

namespace quil {

namespace {

// The steps of the wait for a lock on the file: a writer's transaction holds it
// for a few milliseconds.
constexpr int kShortLockTries = 20;
constexpr std::chrono::microseconds kShortLockStep{100};
constexpr std::chrono::microseconds kLockStep{500};

// Waits for another connection's lock in short steps up to the statement time
// limit (`limit_ms`, in the pointer). SQLite's own wait sleeps ever longer, up to
// 100 ms a time, so a lock let go meanwhile stays unused while the waiters sleep
// on; short steps take it soon after it is free.
int wait_for_lock(void* limit_ms, int tries)
{
    using namespace std::chrono;
    thread_local steady_clock::time_point first_try; // one connection waits at a time per thread
    const steady_clock::time_point now = steady_clock::now();
    if (tries == 0)
        first_try = now;
    if (now - first_try >= milliseconds(reinterpret_cast<std::intptr_t>(limit_ms)))
        return 0;
    std::this_thread::sleep_for(tries < kShortLockTries ? kShortLockStep : kLockStep);
    return 1;
}

// A NULL reads as a null text, whatever the column's type: a NULL copied from one
// row into another statement is written as '' (see Database), as it always was.
QVariant null_value() { return QVariant(QMetaType::fromType<QString>()); }

void bind(sqlite3* db, sqlite3_stmt* statement, int position, const QVariant& value)
{
    int code = SQLITE_OK;
    if (is_null_parameter(value)) {
        code = sqlite3_bind_null(statement, position);
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            code = sqlite3_bind_int64(statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            code = sqlite3_bind_blob64(statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                       SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = value.toString();
            code = sqlite3_bind_text16(statement, position, text.utf16(), int(text.size() * sizeof(char16_t)),
                                       SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (code != SQLITE_OK)
        throw sqlite_error(db, code, QStringLiteral("Cannot bind value %1").arg(position));
}

QVariant column_value(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return null_value();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    }
}

class SqliteQuery : public PreparedQuery {
public:
    SqliteQuery(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    ~SqliteQuery() override { sqlite3_finalize(statement_); }
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;

    void execute(const QVariantList& params) override
    {
        sqlite3_reset(statement_);
        const int markers = sqlite3_bind_parameter_count(statement_);
        if (params.size() != markers)
            throw DriverError(QStringLiteral("%1 values given for %2 markers").arg(params.size()).arg(markers), {});
        for (int i = 0; i < markers; ++i)
            bind(db_, statement_, i + 1, params[i]);
        step();
        changes_ = sqlite3_changes(db_);
    }
    bool returns_rows() override { return sqlite3_column_count(statement_) > 0; }
    Rows read_rows() override
    {
        Rows rows;
        const int count = sqlite3_column_count(statement_);
        if (!columns_ || columns_->size() != count) {
            QStringList names;
            for (int i = 0; i < count; ++i)
                names.append(QString::fromUtf8(sqlite3_column_name(statement_, i)));
            columns_ = std::make_shared<const Columns>(names);
        }
        while (has_row_) {
            QVariantList values;
            values.reserve(count);
            for (int i = 0; i < count; ++i)
                values.append(column_value(statement_, i));
            rows.append(Row(columns_, std::move(values)));
            step();
        }
        return rows;
    }
    int rows_affected() override { return changes_; }
    bool next_result() override { return false; }
    void finish() override
    {
        has_row_ = false;
        sqlite3_reset(statement_);
    }

private:
    void step()
    {
        const int code = sqlite3_step(statement_);
        has_row_ = code == SQLITE_ROW;
        if (code != SQLITE_ROW && code != SQLITE_DONE) {
            // The error is the step's; the reset lets the statement run again.
            const DriverError error = sqlite_error(db_, code, QString());
            sqlite3_reset(statement_);
            throw error;
        }
    }

    sqlite3* db_;
    sqlite3_stmt* statement_;
    std::shared_ptr<const Columns> columns_;
    bool has_row_ = false;
    int changes_ = 0;
};

} // namespace

DriverError sqlite_error(sqlite3* db, int code, const QString& doing)
{
    const QString engine = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    const QString message = doing.isEmpty() ? engine : doing + QStringLiteral(": ") + engine;
    return DriverError(message, {{QString(), code & 0xff, engine}});
}

SqliteConnection::SqliteConnection(const QString& path, int busy_limit_ms) : busy_limit_ms_(busy_limit_ms)
{
    // SQLite counts its memory under a process-wide mutex on every allocation unless
    // told not to, before its first use; nothing here reads the count.
    static const int unused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(unused);
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        const DriverError error = sqlite_error(db_, opened, QStringLiteral("Cannot open %1").arg(path));
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    if (sqlite3_create_collation(db_, kTextCollation, SQLITE_UTF8, nullptr, sqlite_collate_utf8) != SQLITE_OK ||
        sqlite3_create_collation(db_, kTextCollation, SQLITE_UTF16, nullptr, sqlite_collate_utf16) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw DriverError(QStringLiteral("Cannot register the text collation"), {});
    }
    // A time limit of 0 or less waits for no lock.
    if (busy_limit_ms_ > 0)
        sqlite3_busy_handler(db_, wait_for_lock, reinterpret_cast<void*>(busy_limit_ms_));
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

std::unique_ptr<PreparedQuery> SqliteConnection::prepare(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    const int code =
        sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, &rest);
    if (code != SQLITE_OK)
        throw sqlite_error(db_, code, QString());
    auto query = std::make_unique<SqliteQuery>(db_, statement);
    if (!statement || !QByteArrayView(rest, text.constData() + text.size() - rest).trimmed().isEmpty())
        throw DriverError(QStringLiteral("One statement is expected, not %1").arg(statement ? "several" : "none"), {});
    return query;
}

Rows SqliteConnection::run_once(const QString& sql)
{
    const std::unique_ptr<PreparedQuery> query = prepare(sql);
    query->execute({});
    Rows rows = query->returns_rows() ? query->read_rows() : Rows();
    query->finish();
    return rows;
}

} // namespace quil
