#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The project version CMake was configured with.
QString project_version()
{
    QFile cache(QUIL_BINARY_DIR "/CMakeCache.txt");
    if (!cache.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(QStringLiteral("^CMAKE_PROJECT_VERSION:STATIC=(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(cache.readAll())).captured(1).trimmed();
}

struct Outcome {
    int status;
    QString out;
    QString err;
};

Outcome run(const QString& program, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QUIL_BINARY_DIR "/" + program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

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
        EXPECT_TRUE(help.out.contains(QRegularExpression("^[Uu]sage: " + program + ' '))) << help.out.toStdString();
    }
}

TEST(CommandLine, ToolsRefuseWrongArgumentsWithStatusTwoAndAUsageLine)
{
    struct Case {
        QString program;
        QStringList args;
    };
    const QList<Case> cases = {
        {"quil-db", {}},
        {"quil-db", {"drop", "x.db"}},
        {"quil-db", {"create"}},
        {"quil-db", {"check", "extra"}},
        {"quil-db", {"create", "--flavour", "oracle", "--odbc", "DSN=x"}},
        {"quil-db", {"--no-such-option"}},
        {"quil-load", {"--no-such-option"}},
        {"quil-load", {"stray"}},
        {"quil-load", {"--terminals", "none"}},
        {"quil-receipt", {"only-one-file"}},
        {"quil-receipt", {"--no-such-option", "a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.program + ' ' + c.args.join(' ')).toStdString());
        const Outcome refused = run(c.program, c.args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.err.contains("usage: " + c.program + ' ')) << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
    }
}
