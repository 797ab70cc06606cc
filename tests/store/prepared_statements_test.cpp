/*
 * Runs bound statements against the test database with exec, select and transaction. It checks
 * that the same statement text works with new values and sees new rows, stays usable after a
 * failed run or a rolled-back transaction, and finds result columns in any case. The last test
 * checks, without a database, which driver options are appended to an ODBC connection string.
 */
#include "core/error.h"
#include "store/driver_options.h"
#include "test_terminal.h"

#include <gtest/gtest.h>

using namespace quil;
using quil::test::TestDatabase;

// A statement kept prepared runs again with new values and sees rows written
// between its runs.
TEST(PreparedStatements, RunAgainWithNewValuesAndNewRows)
{
    TestDatabase t;
    const QString insert = "INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?)";
    const QString find = "SELECT Masa, sira FROM Q_master_table WHERE hall_name = ? ORDER BY sira";
    // Each round adds one row, so the n-th select returns exactly n rows, with the newest last as
    // sira orders them.
    for (int n = 1; n <= 3; ++n) {
        t.db().exec(insert, {"Salon", QString::number(n), n});
        const Rows rows = t.db().select(find, {"Salon"});
        ASSERT_EQ(rows.size(), n);
        EXPECT_EQ(rows.last().text("masa"), QString::number(n));
    }
    // A value matching no row gives an empty result, not an error.
    EXPECT_TRUE(t.db().select(find, {"Bahçe"}).isEmpty());
    // exec returns the count of changed rows: the three Salon rows, then none for a hall with no
    // rows.
    EXPECT_EQ(t.db().exec("UPDATE Q_master_table SET sira = sira + ? WHERE hall_name = ?", {10, "Salon"}), 3);
    EXPECT_EQ(t.db().exec("UPDATE Q_master_table SET sira = sira + ? WHERE hall_name = ?", {10, "Bahçe"}), 0);
}

// A failed statement does not stay broken: once its cause is gone it runs.
TEST(PreparedStatements, FailedStatementRunsOnceItsCauseIsGone)
{
    TestDatabase t;
    const QString insert = "INSERT INTO Q_Customer (HESNO, HESADI) VALUES (?, ?)";
    t.db().exec(insert, {"1", "Kasa"});
    // 500 characters exceed the column's size, so only rows 1 and 3 remain, giving the count of 2.
    EXPECT_THROW(t.db().exec(insert, {"2", QString(500, 'x')}), Error); // over the column's size
    t.db().exec(insert, {"3", "Bar"});
    EXPECT_EQ(t.db().select("SELECT HESNO FROM Q_Customer ORDER BY HESNO").size(), 2);
}

// A statement stays usable inside a transaction that was rolled back and after it.
TEST(PreparedStatements, UsableAfterARolledBackTransaction)
{
    TestDatabase t;
    const QString insert = "INSERT INTO Q_Customer (HESNO, HESADI) VALUES (?, ?)";
    // The second insert fails, so the whole transaction is rolled back, row 1 included, and the
    // error leaves transaction().
    EXPECT_THROW(t.db().transaction([&] {
        t.db().exec(insert, {"1", "Kasa"});
        t.db().exec(insert, {"2", QString(500, 'x')});
    }),
                 Error);
    t.db().transaction([&] { t.db().exec(insert, {"3", "Bar"}); });
    const Rows rows = t.db().select("SELECT HESNO FROM Q_Customer");
    // Only row 3 is left, which shows row 1 was undone along with the failed insert.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text("HESNO"), "3");
}

TEST(PreparedStatements, ColumnsAreFoundWithoutCaseInEveryRow)
{
    TestDatabase t;
    t.db().exec("INSERT INTO Q_master_table (hall_name, Masa, sira, subtotal) VALUES ('Salon', '1', 1, 2.5)");
    t.db().exec("INSERT INTO Q_master_table (hall_name, Masa, sira, subtotal) VALUES ('Salon', '2', 2, 7)");
    // Columns are asked for in three cases and through an alias. subtotal must read back as "2.5"
    // and "7".
    const Rows rows = t.db().select("SELECT Masa, subtotal, sira AS SeatOrder FROM Q_master_table ORDER BY sira");
    ASSERT_EQ(rows.size(), 2);
    const struct {
        const char* column;
        QString first;
        QString second;
    } cases[] = {{"Masa", "1", "2"},       {"MASA", "1", "2"},      {"masa", "1", "2"},
                 {"SubTotal", "2.5", "7"}, {"seatorder", "1", "2"}, {"SEATORDER", "1", "2"}};
    for (const auto& c : cases) {
        EXPECT_EQ(rows[0].text(c.column), c.first) << c.column;
        EXPECT_EQ(rows[1].text(c.column), c.second) << c.column;
    }
    // For an unknown column has() reports false, while text() throws rather than returning an
    // empty value.
    EXPECT_FALSE(rows[0].has("total"));
    EXPECT_THROW(rows[0].text("total"), Error);
}

// An option is appended only when its key is missing in any case; lower-case protocol and timeout
// are kept as given. Every expected result ends with a semicolon.
TEST(DriverOptions, AddedWhereTheConnectionStringLeavesThemOut)
{
    const struct {
        Backend backend;
        QString given;
        QString expected;
    } cases[] = {
        {Backend::Postgres, "DRIVER={PostgreSQL Unicode};SERVER=db;",
         "DRIVER={PostgreSQL Unicode};SERVER=db;Protocol=7.4-1;KeepaliveTime=10;KeepaliveInterval=2;"},
        {Backend::Postgres, "DSN=quil", "DSN=quil;Protocol=7.4-1;KeepaliveTime=10;KeepaliveInterval=2;"},
        {Backend::Postgres, "DSN=quil;protocol=7.4-2;KeepaliveTime=5;KeepaliveInterval=1",
         "DSN=quil;protocol=7.4-2;KeepaliveTime=5;KeepaliveInterval=1;"},
        {Backend::SqlServer, "DRIVER=FreeTDS;SERVER=db;", "DRIVER=FreeTDS;SERVER=db;ClientCharset=UTF-8;Timeout=10;"},
        // The password last: the closing separator keeps the driver from reading past it.
        {Backend::SqlServer, "DSN=quil;ClientCharset=ISO-8859-9;timeout=3;PWD=gizli",
         "DSN=quil;ClientCharset=ISO-8859-9;timeout=3;PWD=gizli;"},
    };
    for (const auto& c : cases) {
        ConnectionParameters parameters;
        parameters.backend = c.backend;
        parameters.odbc_connection_string = c.given;
        EXPECT_EQ(with_driver_options(parameters), c.expected) << c.given.toStdString();
    }
}
