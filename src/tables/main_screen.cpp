#include "tables/main_screen.h"

#include "tables/grid.h"
#include "terminal/hall_settings.h"
#include "terminal/terminal.h"

namespace quil {

MainScreenView main_screen_show(Terminal& t, const QString& hall)
{
    MainScreenView view;
    const Rows halls = t.db.select(QStringLiteral("SELECT * FROM Q_Admin WHERE takeaway = ? ORDER BY hall_name"), {0});
    if (halls.size() == 1) {
        view.hall_chooser_visible = false;
    } else {
        for (const Row& row : halls)
            view.halls.append(row.text(QStringLiteral("hall_name")));
    }
    t.f.pos_ed = hall;
    t.f.cash_ed = t.station.gar;
    t.f.discount.reset();
    view.advance_visible = HallSettings::load(t).onodeme;
    return view;
}

void choose_hall(Terminal& t, const QString& hall)
{
    t.f.masano.clear();
    if (hall == t.f.pos_ed)
        return;
    t.f.pos_ed = hall;
    rebuild_grid(t);
}

void refresh_tick(Terminal& t)
{
    if (t.refresh_timer_on)
        rebuild_grid(t);
}

} // namespace quil
