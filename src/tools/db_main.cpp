/*
 * Implements quil-db: it either checks the station's database or creates a new terminal database,
 * optionally filled with demo data, in a SQLite file or an ODBC server. "check" alone goes
 * straight to check_database, and its status is the exit code. Any other command line is first
 * tested for --write-test and then by command_line_problem, and only then are connection
 * parameters built. Creation refuses a target that already exists: a file on disk, or a server
 * database whose catalog already lists Q_SETUP. Bad command lines exit with kUsageError, an
 * existing target or any thrown std::exception exits with 1, and success exits with 0.
 */
#include "core/command_line.h"
#include "core/error.h"
#include "store/database.h"
#include "store/demo_data.h"
#include "store/schema.h"
#include "store/station_connection.h"
#include "tools/database_check.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace quil;

namespace {

// Whether the counters table is there: a server database created before. The
// catalog is asked, so that a new database gives no driver warning.
bool holds_tables(Database& db)
{
    // LOWER on both sides finds the table whatever letter case the catalog stores its name in.
    return db.first(QStringLiteral("SELECT COUNT(*) AS n FROM INFORMATION_SCHEMA.TABLES "
                                   "WHERE LOWER(TABLE_NAME) = LOWER(?)"),
                    {QStringLiteral("Q_SETUP")})
               .number("n") > 0;
}

// What is wrong with the words of a command line that is not "check" alone, or
// nothing when it is a whole create.
QString command_line_problem(const QStringList& args, bool odbc)
{
    if (args.isEmpty())
        return QStringLiteral("no command given (create or check)");
    const QString& command = args.first();
    if (command != QLatin1String("create") && command != QLatin1String("check"))
        return QStringLiteral("unknown command '%1' (create or check)").arg(command);
    // check takes one word, and so does create with --odbc; create with a file takes two. For
    // example, ["create"] without --odbc is short and asks for a FILE, and ["check","x"] reports
    // 'x' as unexpected.
    const qsizetype words = command == QLatin1String("check") || odbc ? 1 : 2;
    if (args.size() > words)
        return QStringLiteral("unexpected argument '%1' after %2").arg(args[words], command);
    if (args.size() < words)
        return QStringLiteral("create needs a FILE or --odbc");
    return {};
}

} // namespace

// quil-db create [--demo] FILE
// quil-db create [--demo] --odbc CONNECTION --flavour sqlserver|postgres
// quil-db check [--write-test]
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates a waiter-terminal database, or checks that the station's database (quil.conf, "
                       "POS.INI of the working folder) has what the terminal needs."));
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create or check"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("SQLite file to create"));
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Fill it with a demo restaurant.")});
    parser.addOption(
        {QStringLiteral("write-test"),
         QStringLiteral("check: also try, in transactions that are rolled back, what only the real server "
                        "shows (dates, Turkish text, NULL, counters, a sale, the table lock, the time limit).")});
    parser.addOption({QStringLiteral("odbc"),
                      QStringLiteral("ODBC connection string of a server database (instead of a file); "
                                     "the password may be left out and given in QUIL_DB_PASSWORD."),
                      QStringLiteral("connection")});
    parser.addOption({QStringLiteral("flavour"), QStringLiteral("Server kind: sqlserver or postgres."),
                      QStringLiteral("kind"), QStringLiteral("sqlserver")});
    const QString usage = QStringLiteral("quil-db create [--demo] (FILE | --odbc CONNECTION --flavour "
                                         "sqlserver|postgres) | quil-db check [--write-test]");
    parse_command_line(parser, app, usage);
    const QStringList args = parser.positionalArguments();
    const bool write_test = parser.isSet(QStringLiteral("write-test"));
    // Only an exact ["check"] runs the check. "check" followed by more words falls through to
    // command_line_problem, which reports the extra word.
    if (args == QStringList{QStringLiteral("check")})
        return check_database(QDir::currentPath(), write_test ? WriteTest::Run : WriteTest::Skip);
    // Reaching here means the command is not a bare check, so --write-test has nothing to go with.
    if (write_test)
        return usage_error(usage, QStringLiteral("--write-test goes with check"));
    const bool odbc = parser.isSet(QStringLiteral("odbc"));
    if (const QString wrong = command_line_problem(args, odbc); !wrong.isEmpty())
        return usage_error(usage, wrong);
    try {
        ConnectionParameters parameters;
        if (odbc) {
            // When --flavour is not given, it defaults to "sqlserver".
            const QString flavour = parser.value(QStringLiteral("flavour"));
            if (flavour != QLatin1String("sqlserver") && flavour != QLatin1String("postgres"))
                return usage_error(usage, QStringLiteral("unknown flavour '%1'").arg(flavour));
            parameters.backend = flavour == QLatin1String("postgres") ? Backend::Postgres : Backend::SqlServer;
            parameters.odbc_connection_string = with_environment_password(parser.value(QStringLiteral("odbc")));
        } else {
            // command_line_problem has already ensured a second word exists when --odbc is not
            // set.
            parameters.sqlite_path = args[1];
            // An existing file is never opened, so create cannot add its schema to a database that
            // is already there.
            if (QFileInfo::exists(parameters.sqlite_path)) {
                std::fprintf(stderr, "%s already exists\n", qPrintable(parameters.sqlite_path));
                return 1;
            }
        }
        auto db = Database::open(parameters);
        // The file branch leaves backend as constructed. The catalog test applies only to server
        // backends, where the file-existence check above cannot be used.
        if (parameters.backend != Backend::Sqlite && holds_tables(*db)) {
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
