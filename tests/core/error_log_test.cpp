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

    EXPECT_FALSE(guard(log, [] { throw ConversionError("'' is not a valid floating point value"); }));
    EXPECT_FALSE(guard(log, [] { throw std::runtime_error("second"); }));
    EXPECT_TRUE(guard(log, [] {}));

    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "04.03.2026 09:05:07 : '' is not a valid floating point value\n"
                                                 "04.03.2026 09:05:07 : second\n");
}

TEST(ErrorLog, IsCreatedReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    test::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    const ErrorLog log(dir.filePath("quil.error.log"), clock);
    log.append("SELECT * FROM Q_master_table");
    const QFileDevice::Permissions permissions = QFile::permissions(log.path());
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(permissions &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}
