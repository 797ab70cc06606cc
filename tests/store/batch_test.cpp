#include "core/error.h"
#include "test_terminal.h"

#include <gtest/gtest.h>

using namespace quil;
using quil::test::TestDatabase;

namespace {

const QString kInsert = QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI, Grup) VALUES (?, ?, ?)");
const QString kRename = QStringLiteral("UPDATE Q_Customer SET HESADI = ? WHERE HESNO = ?");
const QString kList =
    QStringLiteral("SELECT HESNO, HESADI, Grup, Borc FROM Q_Customer WHERE HESNO <> ? ORDER BY HESNO");
const QString kDebit = QStringLiteral("UPDATE Q_Customer SET Borc = ? WHERE HESNO = ?");

} // namespace

// Each statement of a batch sees what the ones before it wrote, a select's rows come
// back in its place, and every value is stored as it was bound: quotes, semicolons
// and markers inside a text, a NULL, Turkish letters, and a number as one statement
// alone stores it.
TEST(Batch, StatementsRunInTurnWithTheirOwnValues)
{
    TestDatabase t;
    const QString tricky = QStringLiteral("it's; SELECT 1; -- ? \\ 'x'");
    QList<Rows> results;
    t.db().transaction([&] {
        results = t.db().batch({{kInsert, {"1", "Kasa", "Grup A"}},
                                {kInsert, {"2", tricky, QVariant()}},
                                {kRename, {"İzmir şiş", "1"}},
                                {kDebit, {1234.5678901234567, "1"}},
                                {kList, {"9"}},
                                {kList, {"1"}}});
    });
    ASSERT_EQ(results.size(), 6);
    EXPECT_TRUE(results[0].isEmpty());
    EXPECT_TRUE(results[2].isEmpty());
    ASSERT_EQ(results[4].size(), 2);
    EXPECT_EQ(results[4][0].text("HESADI"), "İzmir şiş");
    EXPECT_EQ(results[4][0].text("Grup"), "Grup A");
    EXPECT_EQ(results[4][1].text("HESADI"), tricky);
    EXPECT_TRUE(results[4][1].value("Grup").isNull());
    ASSERT_EQ(results[5].size(), 1);
    EXPECT_EQ(results[5][0].text("HESNO"), "2");

    t.db().exec(kDebit, {1234.5678901234567, "2"});
    const Rows stored = t.db().select(kList, {"9"});
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].text("HESADI"), "İzmir şiş");
    EXPECT_NEAR(stored[0].value("Borc").toDouble(), 1234.5678901234567, 1e-9);
    EXPECT_EQ(stored[0].value("Borc").toDouble(), stored[1].value("Borc").toDouble());
    EXPECT_EQ(stored[1].text("HESADI"), tricky);
    EXPECT_TRUE(stored[1].value("Grup").isNull());
}

// A statement that fails fails its batch and the transaction, the batch's own
// outside a transaction: nothing of the statements before it stays, and those
// after it never ran. The same batch runs afterwards with good values.
TEST(Batch, AFailingStatementUndoesTheWholeTransaction)
{
    const struct {
        const char* name;
        int failing; // which statement gets a text over its column's size
        bool in_transaction;
    } cases[] = {{"first", 0, true},        {"middle", 1, true},        {"last", 2, true},
                 {"first alone", 0, false}, {"middle alone", 1, false}, {"last alone", 2, false}};
    for (const auto& c : cases) {
        TestDatabase t;
        t.db().exec(kInsert, {"0", "Bar", "Grup"});
        QList<Statement> statements{
            {kRename, {"Kasa", "0"}}, {kInsert, {"1", "Masa", "Grup"}}, {kInsert, {"2", "Mutfak", "Grup"}}};
        const QList<Statement> good = statements;
        QVariantList& params = statements[c.failing].params;
        params[params.size() == 2 ? 0 : 1] = QString(500, 'x');
        const auto run = [&](const QList<Statement>& batch) {
            if (c.in_transaction)
                t.db().transaction([&] { t.db().batch(batch); });
            else
                t.db().batch(batch);
        };
        EXPECT_THROW(run(statements), Error) << c.name;
        Rows rows = t.db().select(kList, {"9"});
        ASSERT_EQ(rows.size(), 1) << c.name;
        EXPECT_EQ(rows[0].text("HESADI"), "Bar") << c.name;

        run(good);
        rows = t.db().select(kList, {"9"});
        ASSERT_EQ(rows.size(), 3) << c.name;
        EXPECT_EQ(rows[0].text("HESADI"), "Kasa") << c.name;
    }
}

// A closing posts a stock movement of 25 values for each line of its table: a large
// table's batch holds more values than one request carries (the driver numbers them
// in 16 bits). It is stored whole, or not at all when its last statement fails.
TEST(Batch, ABatchOfMoreValuesThanOneRequestCarriesIsStoredWholeOrNotAtAll)
{
    TestDatabase t;
    QList<Statement> accounts;
    for (int i = 1; i <= 22000; ++i)
        accounts.append({kInsert, {QString::number(i), QStringLiteral("Hesap %1").arg(i), "Grup"}});
    QList<Statement> failing = accounts;
    failing.last().params[1] = QString(500, 'x');
    const auto stored = [&] { return t.db().first("SELECT COUNT(*) AS n FROM Q_Customer").number("n"); };

    EXPECT_THROW(t.db().batch(failing), Error);
    EXPECT_EQ(stored(), 0);
    t.db().batch(accounts);
    EXPECT_EQ(stored(), 22000);
    EXPECT_EQ(t.db().first("SELECT HESADI FROM Q_Customer WHERE HESNO = ?", {"21999"}).text("HESADI"), "Hesap 21999");
}

// A read that fails only at a later row of its answer (the embedded file computes rows
// as they are read) fails its batch as a statement refused at once does: nothing of
// the statements around it stays, and the connection serves the next statement.
TEST(Batch, AReadFailingAtALaterRowUndoesTheWholeTransaction)
{
    // abs() of the lowest 64-bit number overflows on every backend; only the row of
    // sira 0, stored second, reaches it.
    const QString overflowing = QStringLiteral("SELECT abs(sira - 9223372036854775807 - 1) AS n FROM Q_master_table "
                                               "WHERE hall_name = ?");
    for (const bool in_transaction : {true, false}) {
        SCOPED_TRACE(in_transaction ? "in a transaction" : "alone");
        TestDatabase t;
        t.db().exec("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES ('Salon', '1', 1)");
        t.db().exec("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES ('Salon', '2', 0)");
        const QList<Statement> batch{
            {kInsert, {"1", "Masa", "Grup"}}, {overflowing, {"Salon"}}, {kInsert, {"2", "Mutfak", "Grup"}}};
        if (in_transaction)
            EXPECT_THROW(t.db().transaction([&] { t.db().batch(batch); }), Error);
        else
            EXPECT_THROW(t.db().batch(batch), Error);
        EXPECT_TRUE(t.db().select(kList, {"9"}).isEmpty());
        EXPECT_EQ(t.db().first("SELECT COUNT(*) AS n FROM Q_master_table").number("n"), 2);
    }
}
