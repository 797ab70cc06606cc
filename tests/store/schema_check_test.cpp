/*
 * Runs the schema checks on whichever backend the tests use. A fresh database gives no problem,
 * and each listed fault, made with statements worded for that backend, gives exactly its expected
 * one or two problems. A second test drops the outage table: the embedded file reports nothing,
 * while PostgreSQL reports the table with the statements that create it.
 */
#include "store/schema_check.h"
#include "test_terminal.h"

#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

bool on_postgres(TestDatabase& t) { return t.db().backend() == Backend::Postgres; }

// Joins the checks' problems in a fixed order, so a fault's first problem is expected at index 0
// and its second at index 1.
QStringList all_problems(Database& db)
{
    return check_schema(db) + check_indexes(db) + check_text_comparison(db) + check_counters(db);
}

} // namespace

// The check on the backend the tests run on (the embedded file, or PostgreSQL under
// scripts/pg-cluster.sh): the terminal's own schema passes, and each fault made with
// that backend's means is the one problem reported.
TEST(SchemaCheck, TheTerminalsSchemaPassesAndEachFaultIsNamed)
{
    {
        TestDatabase t;
        EXPECT_EQ(all_problems(t.db()), QStringList{});
        // The text-comparison check writes a probe row into Q_disc_mdy, and a count of 0
        // afterwards shows that row was rolled back.
        EXPECT_EQ(t.db().first("SELECT COUNT(*) AS n FROM Q_disc_mdy").number("n"), 0) << "the probe is rolled back";
    }
    struct Fault {
        const char* what;
        QStringList embedded;
        QStringList postgres;
        QString start;     // of the first problem reported
        // Left empty, endsWith always holds, so start alone decides.
        QString end = "";  // of that problem, where its wording differs by backend
        QString also = ""; // the second problem the same fault makes, if any
    };
    // On the embedded file a column's type cannot be altered, so those faults drop and recreate
    // the table. In the duplicate case, 7 appears three times and NULL twice, and only 7 is
    // expected in the second problem.
    const QList<Fault> faults = {
        {"a dropped column",
         {"ALTER TABLE Q_master_detay DROP COLUMN ozellik"},
         {"ALTER TABLE Q_master_detay DROP COLUMN ozellik"},
         "Q_master_detay.ozellik: column missing"},
        {"a too short column",
         {"DROP TABLE Q_Userkontrol",
          "CREATE TABLE Q_Userkontrol (username VARCHAR(20), pwd VARCHAR(50), bolum VARCHAR(50))"},
         {"ALTER TABLE Q_Userkontrol ALTER COLUMN username TYPE VARCHAR(20)"},
         "Q_Userkontrol.username: ",
         "(20) is shorter than the 50 characters the terminal stores"},
        {"a case-sensitive comparison",
         {"DROP TABLE Q_disc_mdy",
          "CREATE TABLE Q_disc_mdy (auto_no INTEGER PRIMARY KEY, waiter VARCHAR(40), "
          "hall_name VARCHAR(50) COLLATE RTRIM, masa VARCHAR(80) COLLATE RTRIM)",
          "CREATE INDEX ix_disc_table ON Q_disc_mdy (hall_name, masa)"},
         {"ALTER TABLE Q_disc_mdy ALTER COLUMN hall_name TYPE BPCHAR COLLATE \"C\""},
         "text comparison: 'PROBE 7C3F' does not find 'Probe 7c3f' (case counts)",
         "",
         "text comparison: 'İZMİR IŞIK ŞİŞ 7C3F' does not find 'izmir ışık şiş 7c3f' (case rules not Turkish)"},
        {"no counter row", {"DELETE FROM Q_SETUP"}, {"DELETE FROM Q_SETUP"}, "Q_SETUP.SILME_NO: no row"},
        {"an index that lacks the key's last column",
         {"DROP INDEX ix_master_detay_table", "CREATE INDEX other_name ON Q_master_detay (hall_name, masa)"},
         {"DROP INDEX ix_master_detay_table", "CREATE INDEX other_name ON Q_master_detay (hall_name, masa)"},
         "Q_master_detay (hall_name, masa, QD_ID): index missing (quil-db create makes it: CREATE INDEX "
         "ix_master_detay_table ON Q_master_detay (hall_name, masa, QD_ID))"},
        {"a bill number index that is not unique",
         {"DROP INDEX ux_adisyon", "CREATE INDEX ix_adisyon ON Q_adisyon (adisyon)"},
         {"DROP INDEX ux_adisyon", "CREATE INDEX ix_adisyon ON Q_adisyon (adisyon)"},
         "Q_adisyon (adisyon): unique index missing"},
        {"a bill number stored three times, where its unique index could not be made",
         {"DROP INDEX ux_adisyon", "INSERT INTO Q_adisyon (adisyon) VALUES (7), (7), (NULL), (7), (NULL), (8)"},
         {"DROP INDEX ux_adisyon", "INSERT INTO Q_adisyon (adisyon) VALUES (7), (7), (NULL), (7), (NULL), (8)"},
         "Q_adisyon (adisyon): unique index missing",
         "",
         "Q_adisyon (adisyon): 7 is stored 3 times; give all but one of those rows another value (or delete them) "
         "before the unique index is made"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // A new database for each fault, so every fault starts from the schema the first block
        // showed passing.
        TestDatabase t;
        {
            // Its scope closes before the checks run, so only the fault statements run under it.
            const Database::BackendSpecific worded_for_this_backend(t.db());
            for (const QString& statement : on_postgres(t) ? fault.postgres : fault.embedded)
                t.db().exec(statement);
        }
        const QStringList problems = all_problems(t.db());
        // Exactly one problem unless the fault names a second; any extra problem from the same
        // fault fails here.
        ASSERT_EQ(problems.size(), fault.also.isEmpty() ? 1 : 2) << problems.join('\n').toStdString();
        EXPECT_TRUE(problems[0].startsWith(fault.start) && problems[0].endsWith(fault.end))
            << problems[0].toStdString();
        if (!fault.also.isEmpty()) {
            EXPECT_EQ(problems[1], fault.also);
        }
    }
}

// A server database made before orders could be taken through an outage lacks the
// table of written actions: the check names it with the statements that make it. An
// embedded file has no outage and serves without it.
TEST(SchemaCheck, TheOutageTableIsNamedOnAServerAndNotNeededInAnEmbeddedFile)
{
    TestDatabase t;
    {
        const Database::BackendSpecific ddl(t.db());
        // Run under BackendSpecific like the fault statements above.
        t.db().exec("DROP TABLE Q_outage_actions");
    }
    const QStringList problems = all_problems(t.db());
    // The embedded file needs no outage table, so the list must stay empty.
    if (!on_postgres(t)) {
        EXPECT_EQ(problems, QStringList{});
        return;
    }
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    // The problem must name the table and carry both the CREATE TABLE and its unique index
    // statement.
    EXPECT_TRUE(problems[0].startsWith("Q_outage_actions: table missing") &&
                problems[0].contains("CREATE TABLE Q_outage_actions (action_id ") &&
                problems[0].contains("CREATE UNIQUE INDEX ux_outage_actions ON Q_outage_actions (action_id)"))
        << problems[0].toStdString();
}
