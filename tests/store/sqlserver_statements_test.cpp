#include "core/error.h"
#include "store/database.h"
#include "store/dialect.h"
#include "store/schema.h"
#include "store/schema_check.h"
#include "store/schema_indexes.h"

#include <gtest/gtest.h>

using namespace quil;

// SQL Server cannot run here: a database that only takes statements gets what the
// SQL Server path sends of its own (schema, counters), and the statement log hands
// them to the T-SQL parse test.
TEST(SqlServerStatements, SchemaAndCountersAreWordedForSqlServer)
{
    const auto db = Database::statements_only(Backend::SqlServer);
    db->dialect().prepare(*db); // the session's set-up, as at every connect
    create_schema(*db);
    drop_schema(*db);
    // Nothing comes back, so every index is reported missing, but the outage table's:
    // its table is missing too, and that problem names both.
    EXPECT_EQ(check_indexes(*db).size(), schema_indexes().size() - 1);
    EXPECT_EQ(check_triggers(*db), QStringList());
    // No server answers, so no counter value comes back.
    EXPECT_THROW(db->next_line_code(), Error);
    EXPECT_THROW(db->next_bill_number(), Error);
    int token = -1;
    EXPECT_FALSE(db->dialect().try_print_lock(*db, "salon/7", std::chrono::milliseconds(100), token));
    db->dialect().release_print_lock(*db, "salon/7", token);

    const QStringList sent = db->statements_given();
    const auto sent_one = [&](const QString& start, const QString& part) {
        return std::any_of(sent.begin(), sent.end(),
                           [&](const QString& sql) { return sql.startsWith(start) && sql.contains(part); });
    };
    EXPECT_TRUE(sent_one("CREATE TABLE Q_master_detay (", "QD_ID BIGINT IDENTITY(1,1) PRIMARY KEY"));
    EXPECT_TRUE(sent_one("CREATE TABLE Q_master_detay (", "ReceteAdi VARCHAR(100)"));
    EXPECT_TRUE(sent_one("CREATE VIEW Q_table_time", "sonsip"));
    EXPECT_TRUE(sent_one("SET LANGUAGE us_english; SET DATEFORMAT ymd;", "DATABASEPROPERTYEX"));
    // A unique index takes one NULL only on SQL Server: bill records without a number stay out.
    EXPECT_TRUE(sent_one("CREATE UNIQUE INDEX ux_adisyon ON Q_adisyon (adisyon)", " WHERE adisyon IS NOT NULL"));
    EXPECT_TRUE(sent_one("SELECT adisyon, COUNT(*) AS n FROM Q_adisyon WHERE adisyon IS NOT NULL", "HAVING"));
    EXPECT_TRUE(sent_one("SELECT OBJECT_NAME(parent_id)", "is_disabled = 0"));
    EXPECT_TRUE(sent_one("UPDATE Q_SETUP", "OUTPUT inserted.SILME_NO"));
    EXPECT_TRUE(sent_one("INSERT INTO Q_adisyon", "OUTPUT inserted.adisyon"));
    EXPECT_TRUE(sent_one("SET NOCOUNT ON;", "sp_getapplock @Resource = ?, @LockMode = 'Exclusive'"));
    EXPECT_TRUE(sent_one("SET NOCOUNT ON;", "@LockTimeout = ?;"));
    EXPECT_TRUE(sent_one("EXEC sp_releaseapplock", "@LockOwner = 'Session'"));
    EXPECT_FALSE(sent_one("", "AUTOINCREMENT"));
    EXPECT_FALSE(sent_one("", "RETURNING"));
}
