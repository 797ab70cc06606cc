/*
 * Checks the error log. guard runs a callable and returns true when it finishes. When the callable
 * throws, guard returns false and appends one line: the fixed clock's time as dd.MM.yyyy HH:mm:ss,
 * then " : ", then the message. A line break, together with the spaces that follow it, becomes one
 * space, and trailing breaks are dropped, so an entry stays on one line while spaces inside a line
 * are kept. The file and the folder made for it get no group or other rights, and a looser file is
 * tightened at its next append. The default place follows XDG_STATE_HOME, then HOME, unless
 * QUIL_ERROR_LOG says "journal".
 */
#include "core/error.h"
#include "core/error_log.h"
#include "fixed_clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;

TEST(ErrorLog, EachErrorAppendsOneLineAndNothingEscapes)
{
    QTemporaryDir dir;
    test::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    const ErrorLog log(dir.filePath("quil.error.log"), clock);

    // A ConversionError and a plain std::runtime_error are both caught and logged, and the call
    // that returns normally writes nothing.
    EXPECT_FALSE(guard(log, [] { throw ConversionError("'' is not a valid floating point value"); }));
    EXPECT_FALSE(guard(log, [] { throw std::runtime_error("second"); }));
    EXPECT_TRUE(guard(log, [] {}));
    // A server's message over several lines stays one entry.
    EXPECT_FALSE(guard(log, [] { throw Error("ERROR:  relation \"Q_x\" does not exist\r\nLINE 1: SELECT\n  ^\n"); }));

    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "04.03.2026 09:05:07 : '' is not a valid floating point value\n"
                                                 "04.03.2026 09:05:07 : second\n"
                                                 "04.03.2026 09:05:07 : ERROR:  relation \"Q_x\" does not exist "
                                                 "LINE 1: SELECT ^\n");
}

// The log and the folder it creates for itself are its owner's only.
TEST(ErrorLog, IsCreatedReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    test::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    const ErrorLog log(dir.filePath("state/quil/quil.error.log"), clock);
    log.append("SELECT * FROM Q_master_table");
    const auto others = QFileDevice::Permissions(0x0077); // group and others, any right
    EXPECT_TRUE(QFile::permissions(log.path()).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(QFile::permissions(log.path()) & others, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(dir.filePath("state/quil")) & others, QFileDevice::Permissions());

    // A log left readable by everyone (an older version, a copy) is made private
    // at its next line.
    QFile::setPermissions(log.path(), QFileDevice::Permissions(0x6644));
    log.append("SELECT * FROM Q_master_detay");
    EXPECT_EQ(QFile::permissions(log.path()) & others, QFileDevice::Permissions());
}

// One place per user, whatever folder the program lies in.
TEST(ErrorLog, DefaultPlaceIsTheUsersStateFolderOrTheJournal)
{
    // The three variables are saved first and restored at the end, since qputenv changes them for
    // the whole test process.
    const QByteArray home = qgetenv("HOME");
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    const QByteArray place = qgetenv("QUIL_ERROR_LOG");
    struct Case {
        const char* state_home;
        const char* error_log;
        QString path;
    };
    const QList<Case> cases = {
        {"/srv/state", "", "/srv/state/quil/quil.error.log"},
        {"", "", "/home/garson/.local/state/quil/quil.error.log"},
        {"relative/state", "", "/home/garson/.local/state/quil/quil.error.log"}, // not absolute: ignored
        {"/srv/state", "journal", ""},
    };
    qputenv("HOME", "/home/garson");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state_home) + " " + c.error_log);
        qputenv("XDG_STATE_HOME", c.state_home);
        qputenv("QUIL_ERROR_LOG", c.error_log);
        // With QUIL_ERROR_LOG set to "journal", default_path is empty and place_text names
        // standard error instead; a relative XDG_STATE_HOME falls back to HOME/.local/state.
        EXPECT_EQ(ErrorLog::default_path(), c.path);
        EXPECT_EQ(ErrorLog::place_text(), c.path.isEmpty() ? "standard error (the journal)" : c.path);
    }
    qputenv("HOME", home);
    qputenv("XDG_STATE_HOME", state);
    qputenv("QUIL_ERROR_LOG", place);
}
