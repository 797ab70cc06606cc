/*
 * Checks the database layer against a fresh TestDatabase. The tests cover texts matching without
 * trailing blanks or case, rejected over-long texts, rollback on a throw, counters shared between
 * connections, Row's accessors, and empty texts against NULL.
 */
#include "core/error.h"
#include "store/dialects.h"
#include "test_terminal.h"

#include <gtest/gtest.h>

using namespace quil;
using quil::test::TestDatabase;

TEST(Store, TableNumbersCompareWithoutTrailingBlanksAndCase)
{
    TestDatabase t;
    t.db().exec("INSERT INTO Q_master_table (hall_name, Masa, sira, subtotal) VALUES (?, ?, 1, 12.5)",
                {"Bahçe", "7    "});
    // The stored "7    " must match the lookup with no blanks, with the same blanks and with fewer
    // blanks.
    for (const char* table : {"7", "7    ", "7 "}) {
        const Rows rows =
            t.db().select("SELECT * FROM Q_master_table WHERE Masa = ? AND hall_name = ?", {table, "BAHÇE"});
        ASSERT_EQ(rows.size(), 1) << table;
        // Column names are looked up regardless of case, and the text comes back as stored,
        // trailing blanks included.
        EXPECT_EQ(rows[0].text("masa"), "7    ");
        EXPECT_EQ(rows[0].text("SUBTOTAL"), "12.5");
        // total was never given, and it reads as an empty text.
        EXPECT_EQ(rows[0].text("total"), "");
    }
    // "17" must not match "7": only trailing blanks are ignored.
    EXPECT_TRUE(t.db().select("SELECT * FROM Q_master_table WHERE Masa = ?", {"17"}).isEmpty());
}

TEST(Store, TurkishLettersFoldAndQuotesAreStoredUnchanged)
{
    TestDatabase t;
    const QString name = "O'Brien Şişli İnşaat";
    t.db().exec("INSERT INTO Q_Customer (HESADI, HESNO) VALUES (?, ?)", {name, "1"});
    // The lookup is lower case and has trailing blanks, and it still finds the row; the quote
    // travels as a bound value.
    const Row row = t.db().first("SELECT HESADI FROM Q_Customer WHERE HESADI = ?", {"o'brien şişli inşaat  "});
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row.text("HESADI"), name);
    // İ folds with i under Turkish rules, so these compare equal once the trailing blanks are
    // dropped.
    EXPECT_EQ(compare_text(u"İSTANBUL", u"istanbul  "), 0);
    EXPECT_NE(compare_text(u"abc", u"abd"), 0);
}

TEST(Store, TooLongTextIsRejected)
{
    TestDatabase t;
    // 101 characters fail and 100 pass, which puts ozellik's limit at exactly 100.
    EXPECT_THROW(t.db().exec("INSERT INTO Q_master_detay (ozellik) VALUES (?)", {QString(101, 'x')}), Error);
    EXPECT_NO_THROW(t.db().exec("INSERT INTO Q_master_detay (ozellik) VALUES (?)", {QString(100, 'x')}));
}

TEST(Store, TransactionRollsBackOnError)
{
    TestDatabase t;
    // The insert runs inside the transaction before the throw; the error must come back out and
    // the insert must be undone.
    EXPECT_THROW(t.db().transaction([&] {
        t.db().exec("INSERT INTO Q_adisyon (adisyon) VALUES (1)");
        throw Error("midway");
    }),
                 Error);
    EXPECT_TRUE(t.db().select("SELECT * FROM Q_adisyon").isEmpty());
}

// Two connections drawing in turn share one counter of each kind; the concurrent
// draws are in concurrent_counters_test.cpp.
TEST(Store, CountersContinueAcrossConnections)
{
    TestDatabase t;
    auto other = t.connect();
    QSet<qint64> codes;
    for (int i = 0; i < 20; ++i) {
        codes.insert(t.db().next_line_code());
        codes.insert(other->next_line_code());
    }
    // 40 distinct codes: no line code is handed out twice across the two connections.
    EXPECT_EQ(codes.size(), 40);
    EXPECT_EQ(t.db().next_bill_number(), 1);
    EXPECT_EQ(other->next_bill_number(), 2);
    t.db().exec("INSERT INTO Q_adisyon (adisyon) VALUES (57)");
    // After bill 57 is stored directly, the next number drawn is 58, so the counter follows the
    // stored bills rather than only its own count.
    EXPECT_EQ(other->next_bill_number(), 58);
}

TEST(Store, RowAccessors)
{
    TestDatabase t;
    t.db().exec("INSERT INTO Q_Admin (hall_name, kuversor, onodeme, sure) VALUES (?, ?, ?, ?)",
                {"Salon", "1", "0", "30"});
    const Row row = t.db().first("SELECT * FROM Q_Admin");
    EXPECT_TRUE(row.flag("KUVERSOR"));
    EXPECT_FALSE(row.flag("onodeme"));
    // DVZ was never set, and its flag reads false.
    EXPECT_FALSE(row.flag("DVZ"));
    EXPECT_EQ(row.text("sure"), "30");
    EXPECT_EQ(row.number("kuverfiyat"), 0);
    // Asking for a column the row lacks throws rather than returning empty.
    EXPECT_THROW(row.text("nope"), Error);
}

TEST(Store, EmptyTextsAreStoredAsEmptyNotNull)
{
    TestDatabase t;
    // A null QString and an empty one are both stored as '', while an invalid QVariant becomes
    // NULL.
    t.db().exec("INSERT INTO Q_bugs (sebep, URUN_ADI, deta) VALUES (?, ?, ?)", {QString(), QString(""), QVariant()});
    const Row row =
        t.db().first("SELECT COUNT(*) AS n FROM Q_bugs WHERE sebep = '' AND URUN_ADI = '' AND deta IS NULL");
    EXPECT_EQ(row.text("n"), "1");
}
