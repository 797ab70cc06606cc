#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status;
    QString errors;
};

Outcome run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(QUIL_BINARY_DIR "/" + program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

// quil-load writes made-up bills: never into a restaurant's database (one holding
// bills it did not create), neither by running on it nor by creating it anew.
TEST(QuilLoad, RefusesADatabaseWithBillsItDidNotCreate)
{
    QTemporaryDir dir;
    const QString restaurant = dir.filePath("restaurant.db");
    ASSERT_EQ(run("quil-db", {"create", "--demo", restaurant}).status, 0); // open tables, printed bills
    const QByteArray before = digest(restaurant);
    for (const QStringList& extra : {QStringList{}, QStringList{"--create"}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        const Outcome refused =
            run("quil-load", QStringList{"--terminals", "1", "--count", "2", "--file", restaurant} + extra);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.errors.contains("holds bills")) << refused.errors.toStdString();
        EXPECT_EQ(digest(restaurant), before) << "the database is left as it was";
    }

    // Its own database, made by --create, it works again and again.
    const QString own = dir.filePath("load.db");
    for (const QStringList& extra : {QStringList{"--create"}, QStringList{}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        const Outcome worked = run("quil-load", QStringList{"--terminals", "1", "--count", "5", "--file", own} + extra);
        EXPECT_EQ(worked.status, 0) << worked.errors.toStdString();
    }
}
