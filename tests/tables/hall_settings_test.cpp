#include "table_fixture.h"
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
    t.f.pos_ed = "Salon";
    auto desk = tt.database.connect();
    const auto desk_sets = [&](int value) {
        desk->exec("UPDATE Q_Admin SET auto_print = ? WHERE hall_name = 'Salon'", {value});
    };

    QList<bool> seen;
    t.handle([&] {
        seen << HallSettings::load(t).flag("auto_print");
        desk_sets(1);
        seen << HallSettings::load(t).flag("auto_print");
        t.handle([&] { seen << HallSettings::load(t).flag("auto_print"); }); // a modal screen's button
        seen << HallSettings::load(t, "Bahçe").flag("auto_print");
    });
    EXPECT_EQ(seen, (QList<bool>{false, false, false, true}));

    seen.clear();
    t.handle([&] { seen << HallSettings::load(t).flag("auto_print"); });
    desk_sets(0);
    seen << HallSettings::load(t).flag("auto_print");
    desk_sets(1);
    seen << HallSettings::load(t).flag("auto_print");
    EXPECT_EQ(seen, (QList<bool>{true, false, true}));
}
