#include "store/schema_check.h"

#include "core/error.h"
#include "store/database.h"
#include "store/dialect.h"
#include "store/schema.h"
#include "store/schema_indexes.h"
#include "store/text_collation.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace quil {

namespace {

// A column as the database declares it: the type name in lower case and, for a
// text, its size (0: no limit or none declared).
struct ColumnShape {
    QString type;
    int size = 0;
};
using TableShape = QHash<QString, ColumnShape>; // by lower-case column name

const QStringList kTextTypes = {"varchar",   "nvarchar", "char", "nchar", "character varying",
                                "character", "bpchar",   "text", "ntext"};
const QStringList kWholeTypes = {"int", "integer", "bigint", "numeric", "decimal"};
const QStringList kFloatTypes = {"float", "real", "double precision", "double", "numeric", "decimal", "money"};
const QStringList kBitTypes = {"bit", "boolean", "tinyint", "smallint", "int", "integer", "bigint"};
const QStringList kDateTypes = {"datetime", "datetime2", "smalldatetime",
                                "date",     "timestamp", "timestamp without time zone"};

// "VARCHAR(50)" -> varchar, 50; "double precision" -> double precision, 0.
ColumnShape declared_shape(const QString& declared)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([a-z0-9_ ]*?)\\s*(?:\\(\\s*(\\d+)[^)]*\\))?\\s*$"));
    const QRegularExpressionMatch match = form.match(declared.toLower());
    if (!match.hasMatch())
        return {declared.toLower(), 0};
    return {match.captured(1), match.captured(2).toInt()};
}

TableShape sqlite_shape(Database& db, const QString& table)
{
    TableShape shape;
    for (const Row& row : db.select(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}))
        shape.insert(row.text("name").toLower(), declared_shape(row.text("type")));
    return shape;
}

// The one schema whose tables the terminal and the cash desk read: dbo on SQL Server
// (what unqualified names fall back to), the first of the search path on PostgreSQL.
QString read_schema(const Database& db)
{
    return db.backend() == Backend::SqlServer ? QStringLiteral("'dbo'") : QStringLiteral("current_schema()");
}

TableShape server_shape(Database& db, const QString& table)
{
    TableShape shape;
    const Rows columns = db.select(QStringLiteral("SELECT COLUMN_NAME AS name, DATA_TYPE AS type, "
                                                  "CHARACTER_MAXIMUM_LENGTH AS size FROM INFORMATION_SCHEMA.COLUMNS "
                                                  "WHERE LOWER(TABLE_NAME) = LOWER(?) AND TABLE_SCHEMA = %1")
                                       .arg(read_schema(db)),
                                   {table});
    for (const Row& row : columns)
        // SQL Server gives -1 for varchar(max).
        shape.insert(row.text("name").toLower(), {row.text("type").toLower(), qMax(0, int(row.number("size")))});
    return shape;
}

// PostgreSQL text columns carry their size as a check "char_length(col) <= n".
void apply_postgres_sizes(Database& db, const QString& table, TableShape& shape)
{
    static const QRegularExpression size_check(
        QStringLiteral("char_length\\(\\(?\"?(\\w+)\"?\\)?(?:::\\w+)?\\)\\s*<=\\s*(\\d+)"));
    const Rows checks = db.select(QStringLiteral("SELECT pg_get_constraintdef(c.oid) AS def FROM pg_constraint c "
                                                 "JOIN pg_class t ON t.oid = c.conrelid "
                                                 "WHERE c.contype = 'c' AND LOWER(t.relname) = LOWER(?)"),
                                  {table});
    for (const Row& check : checks) {
        auto matches = size_check.globalMatch(check.text("def"));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const auto column = shape.find(match.captured(1).toLower());
            if (column != shape.end() && column->size == 0)
                column->size = match.captured(2).toInt();
        }
    }
}

TableShape shape_of(Database& db, const QString& table)
{
    const Database::BackendSpecific catalogue(db);
    if (db.backend() == Backend::Sqlite)
        return sqlite_shape(db, table);
    TableShape shape = server_shape(db, table);
    if (db.backend() == Backend::Postgres)
        apply_postgres_sizes(db, table, shape);
    return shape;
}

// The columns of the terminal's views as its own view definitions give them: read
// off a scratch database in memory that the terminal's schema statements create.
QMap<QString, QStringList> view_columns()
{
    ConnectionParameters parameters;
    parameters.sqlite_path = QStringLiteral(":memory:");
    const auto scratch = Database::open(parameters);
    create_schema(*scratch);
    const Database::BackendSpecific catalogue(*scratch);
    QMap<QString, QStringList> views;
    for (const QString& view : schema_views())
        for (const Row& column : scratch->select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {view}))
            views[view].append(column.text(QStringLiteral("name")));
    return views;
}

const QStringList& types_holding(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Char:
        return kTextTypes;
    case ColumnType::Id:
    case ColumnType::Int:
    case ColumnType::BigInt:
        return kWholeTypes;
    case ColumnType::Float:
        return kFloatTypes;
    case ColumnType::Bit:
        return kBitTypes;
    case ColumnType::Date:
        return kDateTypes;
    }
    return kTextTypes;
}

// Whether the terminal binds a day as a date here, rather than as its dd.MM.yyyy text.
bool binds_typed_dates(const Database& db)
{
    return db.date_value(QStringLiteral("13.12.2026")).metaType().id() == QMetaType::QDate;
}

// Why `shape` cannot hold the values of `column`; empty when it can.
QString shape_problem(const ColumnDef& column, const ColumnShape& shape, bool typed_dates)
{
    const bool text = column.type == ColumnType::Text || column.type == ColumnType::Char;
    // Days are stored as texts where the terminal binds them as texts. Where it binds
    // dates, a text column would get the server's own text of each day, unlike the
    // texts stored before, and a lookup by day would convert every stored text.
    if (column.type == ColumnType::Date && kTextTypes.contains(shape.type))
        return typed_dates ? QStringLiteral("type %1 holds days as texts, but the terminal writes and finds them "
                                            "as dates here: the column needs a date type (datetime)")
                                 .arg(shape.type)
                           : QString();
    if (!types_holding(column.type).contains(shape.type))
        return QStringLiteral("type %1 does not hold its values").arg(shape.type);
    if (text && shape.size > 0 && shape.size < column.size)
        return QStringLiteral("%1(%2) is shorter than the %3 characters the terminal stores")
            .arg(shape.type)
            .arg(shape.size)
            .arg(column.size);
    return {};
}

// An index as the database has it: its key columns in lower case, in key order.
struct IndexShape {
    QString name;
    QStringList columns;
    bool unique = false;
    bool filtered = false; // covers only the rows its condition selects
};

// The indexes of `table`, from one catalogue query that gives a row per key column
// (index_name, is_unique, is_filtered, position, column_name) in key order.
QList<IndexShape> indexes_of(Database& db, const QString& table)
{
    const Database::BackendSpecific catalogue(db);
    QString sql;
    switch (db.backend()) {
    case Backend::Sqlite:
        sql = QStringLiteral("SELECT il.name AS index_name, il.\"unique\" AS is_unique, il.partial AS is_filtered, "
                             "ii.seqno AS position, "
                             "ii.name AS column_name FROM pragma_index_list(?) AS il, pragma_index_info(il.name) AS ii "
                             "ORDER BY il.name, ii.seqno");
        break;
    case Backend::Postgres:
        sql = QStringLiteral("SELECT i.relname AS index_name, CASE WHEN x.indisunique THEN 1 ELSE 0 END AS is_unique, "
                             "CASE WHEN x.indpred IS NULL THEN 0 ELSE 1 END AS is_filtered, "
                             "k.n AS position, a.attname AS column_name FROM pg_index x "
                             "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid "
                             "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, n) "
                             "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                             "WHERE LOWER(t.relname) = LOWER(?) ORDER BY i.relname, k.n");
        break;
    case Backend::SqlServer:
        sql = QStringLiteral("SELECT i.name AS index_name, CAST(i.is_unique AS INT) AS is_unique, "
                             "CAST(i.has_filter AS INT) AS is_filtered, "
                             "ic.key_ordinal AS position, c.name AS column_name FROM sys.indexes i "
                             "JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id "
                             "JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
                             "WHERE i.object_id = OBJECT_ID(?) AND ic.key_ordinal > 0 ORDER BY i.name, ic.key_ordinal");
        break;
    }
    QList<IndexShape> indexes;
    QString current;
    for (const Row& row : db.select(sql, {table})) {
        if (indexes.isEmpty() || row.text("index_name") != current) {
            current = row.text("index_name");
            indexes.append({current, {}, row.flag("is_unique"), row.flag("is_filtered")});
        }
        indexes.last().columns.append(row.text("column_name").toLower());
    }
    return indexes;
}

// Whether `found` serves the lookups of `needed`.
bool serves(const IndexShape& found, const IndexDef& needed)
{
    if (needed.unique && (!found.unique || found.columns.size() != needed.columns.size()))
        return false;
    if (found.columns.size() < needed.columns.size())
        return false;
    for (qsizetype i = 0; i < needed.columns.size(); ++i)
        if (found.columns[i] != needed.columns[i].toLower())
            return false;
    return true;
}

// The keys a missing unique index would find more than once, one problem each: the
// server refuses to make the index while they are there (SQL Server Msg 1505).
// Rows without a value stay out of the index on every backend.
QStringList duplicate_keys(Database& db, const IndexDef& index)
{
    const QString key = index.columns.join(QStringLiteral(", "));
    QStringList present;
    for (const QString& column : index.columns)
        present << column + QStringLiteral(" IS NOT NULL");
    const Rows duplicates = db.select(
        QStringLiteral("SELECT %1, COUNT(*) AS n FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1")
            .arg(key, index.table, present.join(QStringLiteral(" AND "))));
    QStringList problems;
    for (const Row& duplicate : duplicates) {
        QStringList values;
        for (const QString& column : index.columns)
            values << value_text(duplicate.value(column));
        problems << QStringLiteral("%1 (%2): %3 is stored %4 times; give all but one of those rows another value "
                                   "(or delete them) before the unique index is made")
                        .arg(index.table, key, values.join(QStringLiteral(", ")))
                        .arg(qint64(duplicate.number("n")));
    }
    return problems;
}

// Where a unique index takes one row without a value only (SQL Server), one made
// without the terminal's filter refuses the cash desk's second bill record without
// a number (Msg 2601).
QStringList unfiltered_problem(Database& db, const IndexDef& needed, const IndexShape& found)
{
    if (!needed.unique || found.filtered || db.dialect().unique_index_filter(needed.columns).isEmpty())
        return {};
    return {QStringLiteral("%1 (%2): the unique index %3 takes one row without a value only, so a second bill "
                           "record without a number is refused (Msg 2601): drop it and make it again as "
                           "quil-db create does: %4")
                .arg(needed.table, needed.columns.join(QStringLiteral(", ")), found.name,
                     create_index_statement(needed, db.dialect()))};
}

// The unique index of the outage table, which its missing table's problem names too.
const IndexDef& outage_actions_index()
{
    const QList<IndexDef>& indexes = schema_indexes();
    return *std::find_if(indexes.begin(), indexes.end(),
                         [](const IndexDef& index) { return index.table == kOutageActionsTable; });
}

} // namespace

QStringList check_indexes(Database& db)
{
    QStringList problems;
    QHash<QString, QList<IndexShape>> found; // by table
    for (const IndexDef& index : schema_indexes()) {
        // The outage table's own problem names its index with it.
        if (index.table == kOutageActionsTable &&
            (db.backend() == Backend::Sqlite || shape_of(db, index.table).isEmpty()))
            continue;
        if (!found.contains(index.table))
            found.insert(index.table, indexes_of(db, index.table));
        const QList<IndexShape>& table = found[index.table];
        bool served = false;
        for (const IndexShape& shape : table)
            if (serves(shape, index)) {
                served = true;
                problems << unfiltered_problem(db, index, shape);
            }
        if (served)
            continue;
        problems << QStringLiteral("%1 (%2): %3index missing (quil-db create makes it: %4)")
                        .arg(index.table, index.columns.join(QStringLiteral(", ")),
                             index.unique ? QStringLiteral("unique ") : QString(),
                             create_index_statement(index, db.dialect()));
        if (index.unique)
            problems << duplicate_keys(db, index);
    }
    return problems;
}

QStringList check_schema(Database& db)
{
    const bool typed_dates = binds_typed_dates(db);
    QStringList problems;
    for (const TableDef& table : schema_tables()) {
        const TableShape shape = shape_of(db, table.name);
        if (shape.isEmpty() && table.name == kOutageActionsTable) {
            if (db.backend() != Backend::Sqlite)
                problems << QStringLiteral("%1: table missing (orders taken while the server was out of reach are "
                                           "written with it; quil-db create makes it: %2; %3)")
                                .arg(table.name, create_table_statement(table, db.dialect()),
                                     create_index_statement(outage_actions_index(), db.dialect()));
            continue;
        }
        if (shape.isEmpty()) {
            problems << table.name + QStringLiteral(": table missing");
            continue;
        }
        for (const ColumnDef& column : table.columns) {
            const QString name = table.name + '.' + column.name;
            const auto found = shape.constFind(column.name.toLower());
            if (found == shape.constEnd())
                problems << name + QStringLiteral(": column missing");
            else if (const QString problem = shape_problem(column, *found, typed_dates); !problem.isEmpty())
                problems << name + QStringLiteral(": ") + problem;
        }
    }
    const auto views = view_columns();
    for (auto view = views.cbegin(); view != views.cend(); ++view) {
        const TableShape shape = shape_of(db, view.key());
        if (shape.isEmpty()) {
            problems << view.key() + QStringLiteral(": view missing");
            continue;
        }
        for (const QString& column : view.value())
            if (!shape.contains(column.toLower()))
                problems << view.key() + '.' + column + QStringLiteral(": column missing");
    }
    return problems;
}

QStringList check_text_comparison(Database& db)
{
    // The terminal's own insert of a discount marker, then its lookups by table. The
    // hall name is one no restaurant uses and has no I: Turkish case rules pair I
    // with ı, not with i (README, "Text comparison").
    QStringList problems;
    const QString stored_hall = QStringLiteral("Probe 7c3f");
    const QString stored_table = QStringLiteral("7    ");
    const auto finds = [&](const QString& hall, const QString& table) {
        return db.first(QStringLiteral("SELECT COUNT(*) AS n FROM Q_disc_mdy WHERE hall_name = ? AND masa = ?"),
                        {hall, table})
                   .number("n") > 0;
    };
    try {
        db.rolled_back([&] {
            db.exec(QStringLiteral("INSERT INTO Q_disc_mdy (waiter, hall_name, masa) VALUES (?, ?, ?)"),
                    {QStringLiteral("quil-db check"), stored_hall, stored_table});
            if (!finds(stored_hall, QStringLiteral("7")))
                problems << QStringLiteral("text comparison: '7' does not find '7    ' (trailing blanks count)");
            if (!finds(stored_hall.toUpper(), stored_table))
                problems << QStringLiteral("text comparison: 'PROBE 7C3F' does not find 'Probe 7c3f' (case counts)");
            // Turkish case rules: İ pairs with i and I with ı (a collation of another
            // language keeps İ and i apart, or has no ş at all).
            const QString turkish_hall = QStringLiteral("izmir ışık şiş 7c3f");
            db.exec(QStringLiteral("INSERT INTO Q_disc_mdy (waiter, hall_name, masa) VALUES (?, ?, ?)"),
                    {QStringLiteral("quil-db check"), turkish_hall, stored_table});
            if (!finds(QStringLiteral("İZMİR IŞIK ŞİŞ 7C3F"), stored_table))
                problems << QStringLiteral("text comparison: 'İZMİR IŞIK ŞİŞ 7C3F' does not find 'izmir ışık şiş 7c3f' "
                                           "(case rules not Turkish)");
        });
    } catch (const ConnectionLost&) {
        throw; // the whole check ends: the server is gone
    } catch (const Error& e) {
        problems << QStringLiteral("text comparison: cannot be probed: ") + e.message();
    }
    // On PostgreSQL the comparison comes from the terminal's own collation.
    if (!problems.isEmpty() && db.backend() == Backend::Postgres &&
        db.first(QStringLiteral("SELECT COUNT(*) AS n FROM pg_collation WHERE LOWER(collname) = LOWER(?)"),
                 {QLatin1String(kTextCollation)})
                .number("n") == 0)
        problems << QStringLiteral("text comparison: the collation %1 is missing (quil-db create makes it)")
                        .arg(QString::fromLatin1(kTextCollation).toLower());
    return problems;
}

QStringList check_triggers(Database& db)
{
    // SQL Server refuses an UPDATE or INSERT with OUTPUT but no INTO on a table with an
    // enabled trigger (Msg 334): the line codes and bill numbers are drawn that way.
    if (db.backend() != Backend::SqlServer)
        return {};
    const Database::BackendSpecific catalogue(db);
    QStringList problems;
    for (const Row& trigger :
         db.select(QStringLiteral("SELECT OBJECT_NAME(parent_id) AS table_name, name FROM sys.triggers "
                                  "WHERE parent_id IN (OBJECT_ID(?), OBJECT_ID(?)) AND is_disabled = 0"),
                   {QStringLiteral("dbo.Q_SETUP"), QStringLiteral("dbo.Q_adisyon")}))
        problems << QStringLiteral("%1: trigger %2 stops the terminal drawing numbers (UPDATE ... OUTPUT, Msg 334)")
                        .arg(trigger.text("table_name"), trigger.text("name"));
    return problems;
}

QStringList check_counters(Database& db)
{
    try {
        if (db.first(QStringLiteral("SELECT COUNT(*) AS n FROM Q_SETUP")).number("n") < 1)
            return {QStringLiteral("Q_SETUP.SILME_NO: no row holds the line-code counter")};
    } catch (const ConnectionLost&) {
        throw;
    } catch (const Error& e) {
        return {QStringLiteral("Q_SETUP.SILME_NO: cannot be read: ") + e.message()};
    }
    return {};
}

} // namespace quil
