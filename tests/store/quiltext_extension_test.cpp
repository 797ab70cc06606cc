#include "store/database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace quil;

namespace {

// Texts that the collation folds, keeps apart or cuts: Turkish letters, case,
// leading, inner and trailing blanks.
const QStringList kTexts = {
    "Istanbul", "istanbul   ", "İSTANBUL", "ıstanbul", "ılık", "ILIK",   "ilik",    "çay",    "Çay", "cay",
    "Cay",      "şiş",         "ŞİŞ",      "sis",      "öğle", "ÖĞLE",   "ogle",    "Ü",      "u",   "v",
    "z",        "Z ",          "a b",      "a  b",     "ab",   "",       " ",       "  a",    "10",  "9",
    "Bahçe",    "BAHÇE  ",     "ğ",        "g",        "h",    "Masa 7", "masa 7 ", "masa 70"};

const char* const kOrder = "SELECT x FROM t ORDER BY x COLLATE QUILTEXT, rowid";

// The texts in the order of a plain SQLite connection with the extension loaded,
// as the sqlite3 shell has it after ".load".
QStringList extension_order()
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_enable_load_extension(db, 1);
    char* error = nullptr;
    const QByteArray extension = QByteArray(QUIL_BINARY_DIR) + "/quiltext";
    EXPECT_EQ(sqlite3_load_extension(db, extension.constData(), nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_exec(db, "CREATE TABLE t (x VARCHAR(40))", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t (x) VALUES (?)", -1, &insert, nullptr);
    for (const QString& text : kTexts) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(insert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    QStringList order;
    sqlite3_stmt* select = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, kOrder, -1, &select, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (select && sqlite3_step(select) == SQLITE_ROW)
        order.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return order;
}

// The same texts in the order of the terminal's own connection.
QStringList terminal_order(const QString& folder)
{
    ConnectionParameters parameters;
    parameters.sqlite_path = folder + "/terminal.db";
    auto db = Database::open(parameters);
    db->exec("CREATE TABLE t (x VARCHAR(40))");
    for (const QString& text : kTexts)
        db->exec("INSERT INTO t (x) VALUES (?)", {text});
    QStringList order;
    for (const Row& row : db->select(kOrder))
        order.append(row.text("x"));
    return order;
}

} // namespace

TEST(QuiltextExtension, OrdersAsTheTerminal)
{
    QTemporaryDir folder;
    const QStringList order = extension_order();
    EXPECT_EQ(order, terminal_order(folder.path()));
    ASSERT_EQ(order.size(), kTexts.size());
    // Not the plain order: case folds by Turkish rules (I with ı, İ with i), ı sorts
    // before i, and trailing blanks fold.
    const auto at = [&](const QString& text) { return order.indexOf(text); };
    EXPECT_EQ(std::abs(at("ıstanbul") - at("Istanbul")), 1) << order.join('|').toStdString();
    EXPECT_EQ(std::abs(at("istanbul   ") - at("İSTANBUL")), 1) << order.join('|').toStdString();
    EXPECT_LT(at("Istanbul"), at("istanbul   "));
    EXPECT_EQ(at("BAHÇE  ") - at("Bahçe"), 1);
    EXPECT_LT(at("masa 7 "), at("masa 70"));
}
