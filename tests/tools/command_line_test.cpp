/*
 * Runs each built program as a child process and checks how it answers its command line.
 * `--version` and `--help` must exit 0 with the CMake project version and a usage line. Wrong
 * arguments must exit with status 2, write a usage line to standard error and print nothing on
 * standard output. `run()` builds its environment through `station_environment()`, so a child
 * reads the configuration, runtime and state files of a temporary folder. The refusal test keeps a
 * `quil` terminal running in that folder throughout, to show that refused or informational runs
 * leave it alone.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The project version CMake was configured with.
QString project_version()
{
    // If the cache of the build tree cannot be opened, an empty string is returned, and the
    // version test then stops on its `ASSERT_FALSE`.
    QFile cache(QUIL_BINARY_DIR "/CMakeCache.txt");
    if (!cache.open(QIODevice::ReadOnly))
        return {};
    // `MultilineOption` makes `^` and `$` match at each line, so the entry is found anywhere in
    // the cache; with no match the capture is an empty string.
    const QRegularExpression line(QStringLiteral("^CMAKE_PROJECT_VERSION:STATIC=(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(cache.readAll())).captured(1).trimmed();
}

// One finished child: its exit code, plus standard output and standard error decoded as UTF-8.
struct Outcome {
    int status;
    QString out;
    QString err;
};

// The environment of a station whose files are in `folder` (its runtime and state folder too).
QProcessEnvironment station_environment(const QString& folder)
{
    // Starts from the test's own environment so everything else the child needs stays; the
    // offscreen platform lets a GUI program start with no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // With an empty folder only the platform is set, and the child finds its configuration as the
    // surrounding environment directs.
    if (!folder.isEmpty()) {
        env.insert("QUIL_CONF", folder + "/quil.conf");
        env.insert("XDG_RUNTIME_DIR", folder);
        env.insert("XDG_STATE_HOME", folder + "/state");
    }
    return env;
}

// Starts the program by its path in the build tree, working in the station folder when one is
// given. If it does not finish within 30 seconds, the expectation fails but the outcome is still
// returned.
Outcome run(const QString& program, const QStringList& args, const QString& station = {})
{
    QProcess process;
    process.setProcessEnvironment(station_environment(station));
    process.setWorkingDirectory(station.isEmpty() ? QDir::currentPath() : station);
    process.start(QUIL_BINARY_DIR "/" + program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Programs checked for `--version` and `--help`.
const QStringList kPrograms = {"quil", "quil-db", "quil-load", "quil-receipt"};

} // namespace

TEST(CommandLine, EveryProgramTellsItsVersionAndHelp)
{
    const QString version = project_version();
    ASSERT_FALSE(version.isEmpty());
    for (const QString& program : kPrograms) {
        SCOPED_TRACE(program.toStdString());
        const Outcome shown = run(program, {"--version"});
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out.trimmed(), program + ' ' + version);
        const Outcome help = run(program, {"--help"});
        EXPECT_EQ(help.status, 0);
        // Help may write "Usage" or "usage"; the refusals below require the lower-case form on
        // standard error.
        EXPECT_TRUE(help.out.contains(QRegularExpression("^[Uu]sage: " + program + ' '))) << help.out.toStdString();
    }
}

// Wrong arguments end a program before it does anything: a mistyped option next
// to a running terminal leaves that terminal running.
TEST(CommandLine, EveryProgramRefusesWrongArgumentsWithStatusTwoAndAUsageLine)
{
    QTemporaryDir station;
    for (const auto& [name, content] :
         {std::pair<QString, QByteArray>{"POS.INI",
                                         "[POS]\r\nModul=WAITER\r\nServer=\r\n\r\nDataBase=station.db\r\n"
                                         "KRKT   =0\r\nTUMYAZ =0\r\nSAT    =6\r\nGAR    =\r\nPPOS   =Salon\r\n"},
          {"quil.conf", "[connection]\nbackend=embedded\n"}}) {
        QFile file(station.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The database that POS.INI names must exist before the terminal starts in this folder.
    ASSERT_EQ(run("quil-db", {"create", station.filePath("station.db")}).status, 0);
    QProcess terminal;
    terminal.setProcessEnvironment(station_environment(station.path()));
    terminal.setWorkingDirectory(station.path());
    terminal.start(QUIL_BINARY_DIR "/quil", {});
    // The terminal must still be running after three seconds; if it ended, its standard error is
    // shown.
    ASSERT_FALSE(terminal.waitForFinished(3000)) << terminal.readAllStandardError().toStdString();

    struct Case {
        QString program;
        QStringList args;
        // An empty `says` passes any message, since every string contains the empty string.
        QString says; // what the message names, when it names something
    };
    const QList<Case> cases = {
        {"quil", {"--verison"}, "'verison'"},
        {"quil", {"-x"}, "x"},
        {"quil", {"stray"}, "stray"},
        {"quil-db", {}, "no command"},
        {"quil-db", {"drop", "x.db"}, "unknown command 'drop'"},
        {"quil-db", {"chek"}, "unknown command 'chek'"},
        {"quil-db", {"create"}, "create needs a FILE"},
        {"quil-db", {"create", "a.db", "b.db"}, "unexpected argument 'b.db'"},
        {"quil-db", {"check", "extra"}, "unexpected argument 'extra'"},
        {"quil-db", {"create", "--flavour", "oracle", "--odbc", "DSN=x"}, "oracle"},
        {"quil-db", {"--no-such-option"}, "no-such-option"},
        {"quil-load", {"--no-such-option"}, "no-such-option"},
        {"quil-load", {"stray"}, ""},
        {"quil-load", {"--terminals", "none"}, ""},
        {"quil-receipt", {"only-one-file"}, ""},
        {"quil-receipt", {"--no-such-option", "a", "b"}, "no-such-option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.program + ' ' + c.args.join(' ')).toStdString());
        const Outcome refused = run(c.program, c.args, station.path());
        // Every refusal, from all four programs, exits with status 2.
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.err.contains("usage: " + c.program + ' ')) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(c.says)) << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
        // A short wait after each refused run: the test fails if the shared terminal ended
        // meanwhile.
        EXPECT_FALSE(terminal.waitForFinished(200)) << "the running terminal stays";
    }

    // Every option the help lists prints and ends, and leaves the running terminal alone.
    const QString help = run("quil", {"--help"}, station.path()).out;
    // Collects long option names from help lines that start with two spaces and an optional short
    // form such as "-v, ".
    QStringList options;
    for (const QRegularExpressionMatch& option :
         QRegularExpression(QStringLiteral("^  (?:-\\S, )?(--[a-z-]+)"), QRegularExpression::MultilineOption)
             .globalMatch(help))
        options << option.captured(1);
    EXPECT_TRUE(options.contains("--help-all")) << help.toStdString();
    EXPECT_TRUE(options.contains("--version")) << help.toStdString();
    // Each option the help lists is run alone and must exit 0 with some output, `--help-all` and
    // `--version` among them.
    for (const QString& option : options) {
        SCOPED_TRACE(option.toStdString());
        const Outcome shown = run("quil", {option}, station.path());
        EXPECT_EQ(shown.status, 0);
        EXPECT_FALSE(shown.out.isEmpty());
        EXPECT_FALSE(terminal.waitForFinished(200)) << "the running terminal stays";
    }
    // Killed and then waited for, so the `QProcess` is not destroyed while its child still runs.
    terminal.kill();
    terminal.waitForFinished();
}
