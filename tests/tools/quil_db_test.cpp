/*
 * Runs `quil-db create` on a temporary path, then opens the resulting file with `Database` to
 * check the demo restaurant. It checks three halls with one each of covers, service and takeaway,
 * at least 20 tables in each non-takeaway hall, three departments, and the kinds of items and
 * users it holds. It also checks that text lookups ignore trailing blanks and case.
 */
#include "store/database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;

namespace {

// Returns the exit code; a run longer than 30 seconds fails the expectation.
int run_quil_db(const QStringList& args)
{
    QProcess process;
    process.start(QUIL_BINARY_DIR "/quil-db", args);
    EXPECT_TRUE(process.waitForFinished(30000));
    return process.exitCode();
}

} // namespace

TEST(QuilDb, CreatesTheSchemaAndAFilledDemoRestaurant)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.db");
    ASSERT_EQ(run_quil_db({"create", "--demo", path}), 0);
    // A second create on the same path must fail, since the file exists.
    EXPECT_NE(run_quil_db({"create", path}), 0) << "an existing file is never overwritten";

    ConnectionParameters parameters;
    parameters.sqlite_path = path;
    auto db = Database::open(parameters);
    const Rows halls = db->select("SELECT hall_name, kuversor, servisac, takeaway FROM Q_Admin ORDER BY hall_name");
    ASSERT_EQ(halls.size(), 3);
    int with_covers = 0, with_service = 0, takeaway = 0;
    for (const Row& hall : halls) {
        with_covers += hall.flag("kuversor");
        with_service += hall.flag("servisac");
        takeaway += hall.flag("takeaway");
        // Only halls without takeaway must hold 20 or more tables other than '0'.
        if (!hall.flag("takeaway")) {
            EXPECT_GE(db->first("SELECT COUNT(*) AS n FROM Q_master_table WHERE hall_name = ? AND Masa <> '0'",
                                {hall.text("hall_name")})
                          .number("n"),
                      20);
        }
    }
    EXPECT_EQ(with_covers, 1);
    EXPECT_EQ(with_service, 1);
    EXPECT_EQ(takeaway, 1);
    EXPECT_EQ(db->first("SELECT COUNT(DISTINCT DEPARTMENT) AS n FROM Q_Admin_Second").number("n"), 3);
    EXPECT_FALSE(db->first("SELECT * FROM Q_ITEMS WHERE SFIYAT = -1").empty());
    EXPECT_FALSE(db->first("SELECT * FROM Q_ITEMS WHERE fixmenu = 1").empty());
    EXPECT_FALSE(db->first("SELECT * FROM Q_ITEMS_DETAY").empty());
    EXPECT_FALSE(db->first("SELECT * FROM Q_Userkontrol WHERE bolum = 'Admin'").empty());

    // Lookups behave as on the shared server: trailing blanks and case do not matter.
    db->exec("UPDATE Q_master_table SET Masa = '7    ' WHERE hall_name = 'Salon' AND Masa = '7'");
    EXPECT_EQ(db->select("SELECT * FROM Q_master_table WHERE masa = '7' AND hall_name = 'SALON'").size(), 1);
    // Values are bound as parameters, so the apostrophe needs no quoting; the lookup below, in
    // lower case with a trailing blank, still finds the row.
    db->exec("INSERT INTO Q_Customer (HESADI, HESNO, Grup) VALUES (?, ?, ?)", {"D'Arcy Ltd", "D'Arcy Ltd", "MUSTERI"});
    EXPECT_EQ(db->first("SELECT HESNO FROM Q_Customer WHERE HESADI = ?", {"d'arcy ltd "}).text("HESNO"), "D'Arcy Ltd");
}
