#include "core/error.h"
#include "store/dialects.h"
#include "test_terminal.h"

#include <gtest/gtest.h>

using namespace quil;
using quil::test::TestDatabase;

namespace {

bool on_postgres(TestDatabase& t) { return t.db().backend() == Backend::Postgres; }

} // namespace

// Stored and looked-up texts: whether the database takes them as the same value. Both
// backends compare as SQL Server's Turkish_CI_AS: case folded by Turkish rules (İ with i,
// I with ı, so "ISTANBUL" is not "istanbul"), accents and inner blanks kept, trailing
// blanks ignored.
TEST(TextComparison, CaseAndTrailingBlanks)
{
    struct Case {
        QString stored;
        QString looked_up;
        bool same;
    };
    const Case cases[] = {
        {"BAHÇE", "bahçe", true},     {"ŞİŞ KEBAP", "şiş kebap", true},
        {"ĞÜÖ", "ğüö", true},         {"İnşaat", "inşaat", true},
        {"IRMAK", "ırmak", true},     {"ISTANBUL", "istanbul", false},
        {"ılık", "ilik", false},      {"7    ", "7", true},
        {"7", "7  ", true},           {"Masa 1", "masa 1 ", true},
        {" 7", "7", false},           {"71", "7 1", false},
        {"Kuş", "Kus", false},        {"Çay", "Cay", false},
        {"O'Brien", "OBrien", false}, {"ab\t", "ab", false},
    };
    TestDatabase t;
    int key = 0;
    for (const Case& c : cases) {
        const QString hesno = QString::number(++key);
        t.db().exec("INSERT INTO Q_Customer (HESNO, HESADI) VALUES (?, ?)", {hesno, c.stored});
        const Rows rows =
            t.db().select("SELECT HESADI FROM Q_Customer WHERE HESADI = ? AND HESNO = ?", {c.looked_up, hesno});
        ASSERT_EQ(rows.size(), c.same ? 1 : 0) << c.stored.toStdString() << " / " << c.looked_up.toStdString();
        if (c.same) {
            EXPECT_EQ(rows[0].text("HESADI").toStdString(), c.stored.toStdString());
        }
        EXPECT_EQ(compare_text(c.stored, c.looked_up) == 0, c.same) << c.stored.toStdString();
    }
}

// Lists come out in the Turkish alphabet's order on every backend: each Turkish letter
// right after the letter it is written from, ı before i.
TEST(TextComparison, SortsInTheTurkishAlphabetsOrder)
{
    const QStringList alphabetical = {"Cacık",        "Çay",        "Dolma", "Gazoz",      "Ğ harfi", "Hamsi",
                                      "Irmak balığı", "İçli köfte", "Kuru",  "Oralet",     "Öğle",    "Pide",
                                      "Su",           "Şalgam",     "Tost",  "Un helvası", "Üzüm",    "Vişne"};
    TestDatabase t;
    for (qsizetype i = alphabetical.size() - 1; i >= 0; --i)
        t.db().exec("INSERT INTO Q_Customer (HESNO, HESADI) VALUES (?, ?)", {QString::number(i), alphabetical[i]});
    QStringList sorted;
    for (const Row& row : t.db().select("SELECT HESADI FROM Q_Customer ORDER BY HESADI"))
        sorted << row.text("HESADI");
    EXPECT_EQ(sorted, alphabetical);
}

// The embedded file compares its UTF-8 texts directly; an index built with one
// comparison is searched with the other, so both must order every pair alike.
TEST(TextComparison, Utf8OrdersAsUtf16)
{
    const QStringList texts = {"",       " ",      "7",   "7   ", "71",      "7 1", "a",        "A",        "ab",
                               "aB ",    "abc",    "İ",   "ı",    "I",       "i",   "ia",       "Ia",       "ıb",
                               "Çay",    "çay",    "Cay", "Kuş",  "KUŞ",     "kus", "Masa",     "masa ",    "mASa1",
                               "\u212A", "k",      "ÿ",   "Ÿ",    "z",       "zé",  "ze",       "z\u00e9x", "😀",
                               "😀a",     "\uFB00", "ff",  "~",    "\uFEFFb", "b",   "a\uFEFFb", "ab"};
    for (const QString& a : texts)
        for (const QString& b : texts) {
            const int utf16 = compare_text(a, b);
            const int utf8 = compare_text_utf8(a.toUtf8(), b.toUtf8());
            EXPECT_EQ((utf8 > 0) - (utf8 < 0), (utf16 > 0) - (utf16 < 0))
                << a.toStdString() << " / " << b.toStdString();
        }
}

// The table lookups the terminal runs all the time must not scan the whole table.
TEST(TextComparison, TableLookupUsesItsIndex)
{
    TestDatabase t;
    const QString lookup = "SELECT * FROM Q_master_table WHERE Masa = ? AND hall_name = ?";
    QString explain = "EXPLAIN QUERY PLAN " + lookup;
    if (on_postgres(t)) {
        t.db().exec("SET enable_seqscan = off"); // the table is tiny: make a scan look costly
        explain = "EXPLAIN " + lookup;
    }
    QStringList plan;
    const Database::BackendSpecific query_plan(t.db());
    for (const Row& row : t.db().select(explain, {"7 ", "BAHÇE"}))
        plan.append(row.text(on_postgres(t) ? "QUERY PLAN" : "detail"));
    EXPECT_TRUE(plan.join('\n').contains("ix_master_table_table", Qt::CaseInsensitive))
        << plan.join('\n').toStdString();
}

// Every backend gives the same texts for the same stored values: the general number
// form for floats, "1"/"0" for bits, "" for NULL, texts as stored (trailing blanks,
// quotes and Turkish letters included, never padded to the column size).
TEST(ValueTexts, SameOnEveryBackend)
{
    struct Case {
        const char* table;
        const char* column;
        QVariant value;
        QString text;
    };
    const QString address = QString(125, QChar(u'ş')) + QString(125, QChar(u'İ'));
    const Case cases[] = {
        {"Q_master_table", "adisyaz", true, "1"},
        {"Q_master_table", "adisyaz", false, "0"},
        {"Q_master_table", "adisyaz", "1", "1"},
        {"Q_master_table", "adisyaz", 0, "0"},
        {"Q_master_table", "pax", 12.5, "12.5"},
        {"Q_master_table", "pax", "12.5", "12.5"},
        {"Q_master_table", "pax", 3, "3"},
        {"Q_master_table", "subtotal", 0.1 + 0.2, "0.3"},
        {"Q_master_table", "subtotal", 1234567.25, "1234567.25"},
        {"Q_master_table", "subtotal", -0.5, "-0.5"},
        {"Q_master_table", "total", QVariant(), ""},
        {"Q_master_table", "sira", 4, "4"},
        {"Q_master_table", "sira", "17", "17"},
        {"Q_master_table", "Masa", "7    ", "7    "},
        {"Q_master_table", "waiter", "O'Brien \"Ali\"", "O'Brien \"Ali\""},
        {"Q_master_table", "gelissaat", "12:30:00", "12:30:00"},
        {"Q_master_table", "today", "13.12.2026", "13.12.2026"},
        {"Q_master_detay", "sip_time", "12:30", "12:30"},
        {"Q_master_delete", "iade", 1, "1"},
        {"Q_Customer", "Adres", address, address},
        {"Q_Customer", "MUHHESAP_ID", qint64(9000000000), "9000000000"},
    };
    TestDatabase t;
    for (const Case& c : cases) {
        const QString where = QStringLiteral("%1.%2").arg(c.table, c.column);
        t.db().exec(QStringLiteral("DELETE FROM %1").arg(c.table));
        t.db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(c.table, c.column), {c.value});
        const Row row = t.db().first(QStringLiteral("SELECT %2 FROM %1").arg(c.table, c.column));
        EXPECT_EQ(row.text(c.column).toStdString(), c.text.toStdString())
            << where.toStdString() << " = " << c.value.toString().toStdString();
    }
}

TEST(ValueTexts, BitsReadAsFlags)
{
    TestDatabase t;
    t.db().exec("INSERT INTO Q_master_detay (masa, yaz, payfor) VALUES (?, ?, ?)", {"1", true, false});
    t.db().exec("INSERT INTO Q_master_detay (masa, yaz) VALUES (?, ?)", {"2", "0"});
    const Rows rows = t.db().select("SELECT masa, yaz, payfor FROM Q_master_detay ORDER BY QD_ID");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].flag("yaz"));
    EXPECT_FALSE(rows[0].flag("payfor"));
    EXPECT_FALSE(rows[1].flag("yaz"));
    EXPECT_FALSE(rows[1].flag("payfor")); // NULL
    // Statements test bits against the numbers 1 and 0.
    EXPECT_EQ(t.db().select("SELECT masa FROM Q_master_detay WHERE yaz = 1").size(), 1);
    EXPECT_EQ(t.db().select("SELECT masa FROM Q_master_detay WHERE yaz = ?", {0}).size(), 1);
}

// Declared lengths count characters (a Turkish letter is one), trailing blanks aside.
TEST(TextLength, OverLongTextsAreRejected)
{
    struct Case {
        const char* table;
        const char* column;
        QString value;
        bool accepted;
    };
    const Case cases[] = {
        {"Q_master_detay", "ozellik", QString(100, QChar(u'ş')), true},
        {"Q_master_detay", "ozellik", QString(101, QChar(u'ş')), false},
        {"Q_master_detay", "sip_time", "12:30:00:0", true},
        {"Q_master_detay", "sip_time", "12:30:00:00", false},
        {"Q_master_table", "gelissaat", "12:30:00", true},
        {"Q_master_table", "gelissaat", "12:30:001", false},
        {"Q_Customer", "Adres", QString(250, 'a'), true},
        {"Q_Customer", "Adres", QString(251, 'a'), false},
    };
    TestDatabase t;
    for (const Case& c : cases) {
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(c.table, c.column);
        if (c.accepted)
            EXPECT_NO_THROW(t.db().exec(insert, {c.value})) << c.column << " " << c.value.size();
        else
            EXPECT_THROW(t.db().exec(insert, {c.value}), Error) << c.column << " " << c.value.size();
    }
    EXPECT_EQ(t.db().select("SELECT * FROM Q_master_detay").size(), 2);
}
