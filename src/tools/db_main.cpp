#include "core/error.h"
#include "store/connection_spec.h"
#include "store/database.h"
#include "store/demo_data.h"
#include "store/schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

using namespace quil;

namespace {

// Whether the counters table is there: a server database created before.
bool holds_tables(Database& db)
{
    try {
        db.select(QStringLiteral("SELECT COUNT(*) AS n FROM Q_SETUP"));
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

// quil-db create [--demo] FILE
// quil-db create [--demo] --odbc CONNECTION --flavour sqlserver|postgres
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a waiter-terminal database."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("SQLite file to create"));
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Fill it with a demo restaurant.")});
    parser.addOption({QStringLiteral("odbc"),
                      QStringLiteral("ODBC connection string of a server database (instead of a file); "
                                     "the password may be left out and given in QUIL_DB_PASSWORD."),
                      QStringLiteral("connection")});
    parser.addOption({QStringLiteral("flavour"), QStringLiteral("Server kind: sqlserver or postgres."),
                      QStringLiteral("kind"), QStringLiteral("sqlserver")});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args[0] != QLatin1String("create") ||
        (args.size() < 2 && !parser.isSet(QStringLiteral("odbc")))) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    try {
        ConnectionSpec spec;
        if (parser.isSet(QStringLiteral("odbc"))) {
            const QString flavour = parser.value(QStringLiteral("flavour"));
            if (flavour != QLatin1String("sqlserver") && flavour != QLatin1String("postgres")) {
                std::fprintf(stderr, "quil-db: unknown flavour '%s' (sqlserver or postgres)\n", qPrintable(flavour));
                return 2;
            }
            spec.backend = flavour == QLatin1String("postgres") ? Backend::Postgres : Backend::SqlServer;
            spec.odbc_connection_string = with_environment_password(parser.value(QStringLiteral("odbc")));
        } else {
            spec.sqlite_path = args[1];
            if (QFileInfo::exists(spec.sqlite_path)) {
                std::fprintf(stderr, "%s already exists\n", qPrintable(spec.sqlite_path));
                return 1;
            }
        }
        auto db = Database::open(spec);
        if (spec.backend != Backend::Sqlite && holds_tables(*db)) {
            std::fputs("quil-db: the database already holds the terminal's tables\n", stderr);
            return 1;
        }
        create_schema(*db);
        if (parser.isSet(QStringLiteral("demo")))
            fill_demo_data(*db);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quil-db: %s\n", e.what());
        return 1;
    }
    return 0;
}
