/*
 * Checks column_of_marker, which maps the zero-based index of a ? marker to the column it is bound
 * to. It follows INSERT column lists, SET assignments and WHERE comparisons, skips a ? inside
 * quotes, and gives an empty name where none applies.
 */
#include "store/marker_columns.h"

#include <gtest/gtest.h>

using namespace quil;

// The column a bound value goes to, as the statements of the terminal name it.
TEST(MarkerColumns, EachMarkerIsNamedByTheColumnItIsBoundTo)
{
    struct Case {
        const char* sql;
        qsizetype marker;
        const char* column;
    };
    // INSERT…SELECT has no column to pair with its marker, and index 1 of the Q_Admin query is
    // past its only marker.
    const Case cases[] = {
        {"INSERT INTO Q_Customer (HESADI, ADRES) VALUES (?, ?)", 1, "ADRES"},
        {"INSERT INTO Q_bugs (a, b, c) VALUES (?, COALESCE(?, 0), ?)", 2, "c"},
        {"UPDATE Q_ITEMS SET ADI = ? WHERE KODU = ?", 0, "ADI"},
        {"UPDATE Q_ITEMS SET ADI = ? WHERE KODU = ?", 1, "KODU"},
        {"SELECT * FROM Q_master_detay d WHERE d.hall_name = ? AND masa <> '?' AND sil >= ?", 1, "sil"},
        {"INSERT INTO Q_adisyon (adisyon) SELECT ? FROM Q_SETUP", 0, ""},
        {"SELECT * FROM Q_Admin WHERE hall_name = ?", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column_of_marker(c.sql, c.marker), c.column) << c.sql << " #" << c.marker;
}
