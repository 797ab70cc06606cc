#include "test_terminal.h"

#include "store/schema.h"

#include <QDir>

namespace quil::test {

namespace {

// Empties a scratch server database so that each test starts from the schema.
void drop_everything(Database& db)
{
    for (const char* view : {"Q_table_time", "Q_master_detay_w_n", "Q_master_detay_w_y"})
        db.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
    for (const TableDef& table : schema_tables())
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table.name));
}

} // namespace

TestDatabase::TestDatabase()
{
    const QString odbc = qEnvironmentVariable("QUIL_TEST_ODBC");
    if (odbc.isEmpty()) {
        spec_.backend = Backend::Sqlite;
        spec_.sqlite_path = dir_.filePath(QStringLiteral("test.db"));
        db_ = Database::open(spec_);
    } else {
        spec_.backend = qEnvironmentVariable("QUIL_TEST_FLAVOUR") == QLatin1String("sqlserver")
                            ? Backend::SqlServer
                            : Backend::Postgres;
        spec_.odbc_connection_string = odbc;
        db_ = Database::open(spec_);
        drop_everything(*db_);
    }
    create_schema(*db_);
}

TestDatabase::~TestDatabase() = default;

std::unique_ptr<Database> TestDatabase::connect() const { return Database::open(spec_); }

StationConfig TestTerminal::default_station()
{
    StationConfig station;
    station.DataBase = QStringLiteral("test.db");
    station.krkt = QStringLiteral("0");
    station.tumyaz = QStringLiteral("0");
    station.sat = QStringLiteral("6");
    return station;
}

TestTerminal::TestTerminal(StationConfig station, Settings settings)
    : previous_directory_(QDir::currentPath())
{
    QDir::setCurrent(database.folder());
    terminal = std::make_unique<Terminal>(database.db(), std::move(station), std::move(settings), clock, ui,
                                          ErrorLog(database.path(QStringLiteral("quil.error.log")), clock));
}

TestTerminal::~TestTerminal() { QDir::setCurrent(previous_directory_); }

} // namespace quil::test
