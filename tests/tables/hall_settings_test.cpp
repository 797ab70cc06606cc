#include "store/schema.h"
#include "table_fixture.h"
#include "tables/table_selection.h"
#include "terminal/hall_settings.h"

#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

// A touch reads a hall's settings once and uses that row to its end, also in the
// modal screens it opens; the next touch, and any use outside a touch, sees a change
// made meanwhile by the cash desk.
TEST(HallSettings, ReadOncePerTouch)
{
    TestTerminal tt;
    add_hall(tt, "Salon", {{"auto_print", 0}});
    add_hall(tt, "Bahçe", {{"auto_print", 1}});
    Terminal& t = tt.t();
    t.selection.hall = "Salon";
    auto desk = tt.database.connect();
    const auto desk_sets = [&](int value) {
        desk->exec("UPDATE Q_Admin SET auto_print = ? WHERE hall_name = 'Salon'", {value});
    };

    QList<bool> seen;
    t.handle([&] {
        seen << HallSettings::load(t).auto_print;
        desk_sets(1);
        seen << HallSettings::load(t).auto_print;
        t.handle([&] { seen << HallSettings::load(t).auto_print; }); // a modal screen's button
        seen << HallSettings::load(t, "Bahçe").auto_print;
    });
    EXPECT_EQ(seen, (QList<bool>{false, false, false, true}));

    seen.clear();
    t.handle([&] { seen << HallSettings::load(t).auto_print; });
    desk_sets(0);
    seen << HallSettings::load(t).auto_print;
    desk_sets(1);
    seen << HallSettings::load(t).auto_print;
    EXPECT_EQ(seen, (QList<bool>{true, false, true}));
}

// A reload of the selected table may bring the hall's settings with its reads (where
// reads travel together); the touch then uses them and reads them no more, and the
// row it keeps is the hall's, as a read of its own would give.
TEST(HallSettings, AReloadServesTheTouchTheHallsRow)
{
    TestTerminal tt;
    add_hall(tt, "Salon", {{"auto_print", 1}, {"sure", 45}, {"caption1", "Lokanta"}});
    add_table(tt, "Salon", "4", 1);
    add_order_line(tt, "Salon", "4", 12.5);
    Terminal& t = tt.t();
    t.selection.hall = "Salon";
    t.selection.table = "4";
    int hall_reads = 0;
    t.db.set_statement_hook([&](const QString& sql) { hall_reads += sql.contains("FROM Q_Admin WHERE hall_name"); });

    HallSettings seen;
    t.handle([&] {
        reload_selected_table(t);
        seen = HallSettings::load(t);
        HallSettings::load(t);
    });
    t.db.set_statement_hook({});
    EXPECT_EQ(hall_reads, 1);
    EXPECT_TRUE(seen.auto_print);
    EXPECT_EQ(seen.sure, 45);
    EXPECT_EQ(seen.caption1, "Lokanta");
}

// Each setting's column is one of the schema's Q_Admin columns, of a type its
// member holds: a misnamed column would fail every hall's load.
TEST(HallSettings, ColumnsAreTheSchemas)
{
    const auto& tables = schema_tables();
    const auto admin =
        std::find_if(tables.begin(), tables.end(), [](const TableDef& t) { return t.name == "Q_Admin"; });
    ASSERT_NE(admin, tables.end());
    for (const HallColumn& column : hall_columns()) {
        SCOPED_TRACE(column.name);
        const auto def = std::find_if(admin->columns.begin(), admin->columns.end(),
                                      [&](const ColumnDef& c) { return c.name == QLatin1String(column.name); });
        ASSERT_NE(def, admin->columns.end());
        if (std::holds_alternative<bool HallSettings::*>(column.member)) {
            EXPECT_EQ(def->type, ColumnType::Bit);
        }
        if (std::holds_alternative<double HallSettings::*>(column.member) ||
            std::holds_alternative<Money HallSettings::*>(column.member)) {
            EXPECT_EQ(def->type, ColumnType::Float);
        }
    }
}

// A hall without a Q_Admin row reads as flags false, texts empty and numbers 0.
TEST(HallSettings, HallWithoutARow)
{
    TestTerminal tt;
    add_hall(tt, "Salon", {{"kuversor", 1}, {"which_port", "LPT1"}, {"sure", 30}, {"kuverfiyat", 2.5}});
    const HallSettings salon = HallSettings::load(tt.t(), "Salon");
    EXPECT_TRUE(salon.kuversor);
    EXPECT_EQ(salon.which_port, "LPT1");
    EXPECT_EQ(salon.sure, 30);
    EXPECT_EQ(salon.kuverfiyat, Money(2.5));
    const HallSettings none = HallSettings::load(tt.t(), "Teras");
    EXPECT_FALSE(none.kuversor);
    EXPECT_EQ(none.which_port, "");
    EXPECT_EQ(none.sure, 0);
    EXPECT_EQ(none.kuverfiyat, Money(0));
}
