#include "core/station_config.h"
#include "store/demo_data.h"
#include "store/schema.h"
#include "test_terminal.h"
#include "tools/write_test.h"

#include <gtest/gtest.h>

using namespace quil;
using quil::test::TestDatabase;

namespace {

const QString kSaleStep = QStringLiteral("write test: an add and a closing of a probe table: ");

// The demo restaurant on the backend of the test database, and the write test run on
// it as quil-db check runs it, for a station whose hall is Salon.
struct DemoRestaurant {
    DemoRestaurant() { fill_demo_data(database.db()); }

    bool embedded() const { return database.parameters().backend == Backend::Sqlite; }

    // Statements worded for the backend of the test database.
    void on_site(const QStringList& statements)
    {
        const Database::BackendSpecific worded(database.db());
        for (const QString& statement : statements)
            database.db().exec(statement);
    }

    // A column the site's cash desk requires, without a default, which the terminal
    // never fills (the rows there already get a value).
    QStringList required_column(const QString& table)
    {
        if (!embedded())
            return {QStringLiteral("ALTER TABLE %1 ADD COLUMN site_no INTEGER NOT NULL DEFAULT 0").arg(table),
                    QStringLiteral("ALTER TABLE %1 ALTER COLUMN site_no DROP DEFAULT").arg(table)};
        // SQLite adds no such column to a table: the table is made anew with it.
        const Database::BackendSpecific sqlite_only(database.db());
        const QString create =
            database.db().first("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).text("sql");
        return {QStringLiteral("DROP TABLE ") + table,
                create.chopped(1) + QStringLiteral(", site_no INTEGER NOT NULL)")};
    }

    // A trigger of the site that refuses every new row of `table`.
    QStringList refusing_trigger(const QString& table)
    {
        if (embedded())
            return {QStringLiteral("CREATE TRIGGER refuse_rows BEFORE INSERT ON %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'closed for the night'); END")
                        .arg(table)};
        return {
            QStringLiteral("CREATE OR REPLACE FUNCTION refuse_rows() RETURNS trigger AS "
                           "$$ BEGIN RAISE EXCEPTION 'closed for the night'; END $$ LANGUAGE plpgsql"),
            QStringLiteral("CREATE TRIGGER refuse_rows BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_rows()")
                .arg(table)};
    }

    // The lock step waits `query_timeout` seconds.
    WriteTestReport run_write_test_once(int query_timeout = 1)
    {
        ConnectionParameters parameters = database.parameters();
        parameters.query_timeout_seconds = query_timeout;
        StationConfig station = quil::test::TestTerminal::default_station();
        station.ppos = QStringLiteral("Salon");
        const auto db = database.connect(parameters);
        return run_write_test(*db, parameters, station);
    }

    // Every table's row count and the line-code counter, as one text.
    QString contents()
    {
        QStringList counts;
        for (const TableDef& table : schema_tables())
            counts << table.name + '=' +
                          database.db().first(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table.name).text("n");
        return counts.join(' ') + QStringLiteral(" SILME_NO=") +
               database.db().first("SELECT SILME_NO FROM Q_SETUP").text("SILME_NO");
    }

    TestDatabase database;
};

} // namespace

TEST(WriteTestSale, SellsOnAProbeTableOfTheStationsHallAndLeavesNothing)
{
    DemoRestaurant restaurant;
    const QString before = restaurant.contents();
    const WriteTestReport report = restaurant.run_write_test_once();
    EXPECT_TRUE(report.passed) << report.lines.join('\n').toStdString();
    EXPECT_TRUE(report.lines.contains(kSaleStep + "passed")) << report.lines.join('\n').toStdString();
    EXPECT_EQ(report.lines.last(), "write test: 6 of 6 passed");
    EXPECT_EQ(restaurant.contents(), before) << "every step is rolled back, the sale's bill number and line code too";
}

// What a site refuses of a sale fails the step, which names the act (the add or the
// closing), the site's reason and the statement refused; the other steps pass and
// nothing stays. Where the backend sends an action's statements one by one (SQL Server,
// the embedded file) the refused statement is named alone; PostgreSQL gets an action's
// statements in one request and names the request.
TEST(WriteTestSale, WhatTheSiteRefusesOfASaleFailsTheStepNamingTheTable)
{
    struct Fault {
        const char* what;
        QString table;
        bool required_column; // else a trigger that refuses the table's rows
        QString act;
    };
    const Fault faults[] = {
        {"a column the order lines require", "Q_master_detay", true, "the add of '"},
        {"a trigger that refuses the kitchen queue", "Q_master_delete", false, "the add of '"},
        {"a trigger that refuses the journal", "Q_bugs", false, "the add of '"},
        {"a column the cash desk lines require", "Q_kasa_detay", true, "the closing: "},
        {"a trigger that refuses the account lines", "Q_Customer_details", false, "the closing: "},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        DemoRestaurant restaurant;
        restaurant.on_site(fault.required_column ? restaurant.required_column(fault.table)
                                                 : restaurant.refusing_trigger(fault.table));
        const QString before = restaurant.contents();

        const WriteTestReport report = restaurant.run_write_test_once();
        const QStringList lines = report.lines.filter(kSaleStep);
        ASSERT_EQ(lines.size(), 1) << report.lines.join('\n').toStdString();
        const QString& line = lines.front();
        EXPECT_TRUE(line.startsWith(kSaleStep + "FAILED (" + fault.act)) << line.toStdString();
        // The site's reason; a missing value names its column and table on every backend.
        const QString said = line.section(QStringLiteral(" ["), 0, 0);
        if (fault.required_column) {
            EXPECT_TRUE(said.contains("site_no")) << line.toStdString();
            EXPECT_TRUE(said.contains(fault.table, Qt::CaseInsensitive)) << line.toStdString();
        } else {
            EXPECT_TRUE(said.contains("closed for the night")) << line.toStdString();
        }
        const QString refused = QStringLiteral("INSERT INTO %1 (").arg(fault.table);
        const QString statements = line.section(QStringLiteral(" ["), 1);
        EXPECT_TRUE(restaurant.embedded() ? statements.startsWith(refused) : statements.contains(refused))
            << line.toStdString();
        EXPECT_EQ(report.lines.last(), "write test: 5 of 6 passed");
        EXPECT_EQ(restaurant.contents(), before) << "the refused sale is rolled back";
    }
}

// query_timeout=0 gives a server's statements no time limit: the lock step says so at
// once instead of waiting for ever for the lock the write test holds itself.
TEST(WriteTestLock, WithoutATimeLimitOnAServerTheStepFailsAtOnce)
{
    DemoRestaurant restaurant;
    if (restaurant.embedded())
        GTEST_SKIP() << "a server's time limit";
    const WriteTestReport report = restaurant.run_write_test_once(0);
    EXPECT_TRUE(report.lines.contains("write test: the table lock and the time limit of a second connection: FAILED "
                                      "(query_timeout=0 sets no time limit: a second connection waits for a held "
                                      "lock for ever)"))
        << report.lines.join('\n').toStdString();
    EXPECT_EQ(report.lines.last(), "write test: 5 of 6 passed");
}
