#include "test_terminal.h"

#include "store/schema.h"

#include <QDir>

namespace quil::test {

namespace {

QStringList table_names()
{
    QStringList names;
    for (const TableDef& table : schema_tables())
        names.append(table.name);
    return names;
}

// Tables and views with their columns and types, and the indexes, as one text.
QString postgres_layout(Database& db)
{
    QStringList columns;
    // The collation too: a test may change only that (the text comparison check).
    for (const Row& row : db.select(QStringLiteral("SELECT table_name, column_name, data_type, collation_name "
                                                   "FROM information_schema.columns "
                                                   "WHERE table_schema = current_schema() "
                                                   "ORDER BY table_name, ordinal_position")))
        columns.append(row.text("table_name") + '.' + row.text("column_name") + ' ' + row.text("data_type") + ' ' +
                       row.text("collation_name"));
    // A test may drop or replace an index (the index check).
    for (const Row& row : db.select(QStringLiteral("SELECT indexdef FROM pg_indexes "
                                                   "WHERE schemaname = current_schema() ORDER BY indexname")))
        columns.append(row.text("indexdef"));
    // A test may add a trigger (the write test's refusals), which emptying would keep.
    for (const Row& row : db.select(QStringLiteral("SELECT event_object_table, trigger_name "
                                                   "FROM information_schema.triggers "
                                                   "WHERE trigger_schema = current_schema() ORDER BY 1, 2")))
        columns.append(row.text("event_object_table") + QStringLiteral(" trigger ") + row.text("trigger_name"));
    return columns.join(';');
}

// Emptying the tables of a PostgreSQL database takes a fraction of the time of
// rebuilding them, so a database still laid out as this process last built it is
// only emptied; anything else (a first test, a test that changed a table) rebuilds.
void start_from_schema(Database& db, Backend backend)
{
    static QString built_layout;
    if (backend == Backend::Postgres && !built_layout.isEmpty() && postgres_layout(db) == built_layout) {
        db.transaction([&] {
            db.exec(QStringLiteral("TRUNCATE ") + table_names().join(QStringLiteral(", ")) +
                    QStringLiteral(" RESTART IDENTITY"));
            insert_initial_rows(db);
        });
        return;
    }
    if (backend != Backend::Sqlite)
        drop_schema(db);
    create_schema(db);
    if (backend == Backend::Postgres)
        built_layout = postgres_layout(db);
}

} // namespace

TestDatabase::TestDatabase()
{
    const QString odbc = qEnvironmentVariable("QUIL_TEST_ODBC");
    if (odbc.isEmpty()) {
        parameters_.backend = Backend::Sqlite;
        parameters_.sqlite_path = dir_.filePath(QStringLiteral("test.db"));
        db_ = Database::open(parameters_);
    } else {
        parameters_.backend = qEnvironmentVariable("QUIL_TEST_FLAVOUR") == QLatin1String("sqlserver")
                                  ? Backend::SqlServer
                                  : Backend::Postgres;
        parameters_.odbc_connection_string = odbc;
        db_ = Database::open(parameters_);
    }
    start_from_schema(*db_, parameters_.backend);
}

TestDatabase::~TestDatabase() = default;

std::unique_ptr<Database> TestDatabase::connect() const { return Database::open(parameters_); }

qint64 TestDatabase::server_session(Database& db)
{
    if (db.backend() != Backend::Postgres)
        return 0;
    return qint64(db.first(QStringLiteral("SELECT pg_backend_pid() AS pid")).number(QStringLiteral("pid")));
}

void TestDatabase::break_connection(Database& victim, qint64 session) const
{
    if (victim.backend() != Backend::Postgres) {
        victim.drop_connection();
        return;
    }
    // Waits until the session has ended.
    connect()->first(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000) AS ended"), {session});
}

StationConfig TestTerminal::default_station()
{
    StationConfig station;
    station.DataBase = QStringLiteral("test.db");
    station.krkt = QStringLiteral("0");
    station.tumyaz = QStringLiteral("0");
    station.sat = QStringLiteral("6");
    return station;
}

TestTerminal::TestTerminal(StationConfig station, Settings settings) : previous_directory_(QDir::currentPath())
{
    QDir::setCurrent(database.folder());
    terminal = std::make_unique<Terminal>(database.db(), std::move(station), std::move(settings), clock, ui,
                                          ErrorLog(database.path(QStringLiteral("quil.error.log")), clock));
}

TestTerminal::~TestTerminal() { QDir::setCurrent(previous_directory_); }

} // namespace quil::test
