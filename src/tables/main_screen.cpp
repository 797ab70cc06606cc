/*
 * Opens the main screen, switches halls and drives the timed refresh; each path that changes what
 * the grid shows ends in rebuild_grid, whose success turns t.refresh_timer_on back on for
 * refresh_tick.
 */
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
    t.selection.hall = hall;
    t.selection.discount.reset();
    view.advance_visible = HallSettings::load(t).onodeme;
    return view;
}

void choose_hall(Terminal& t, const QString& hall)
{
    t.selection.table.clear();
    // Choosing the hall already shown only drops the table selection; the grid is not rebuilt.
    if (hall == t.selection.hall)
        return;
    t.selection.hall = hall;
    rebuild_grid(t);
}

void refresh_tick(Terminal& t)
{
    if (t.refresh_timer_on)
        rebuild_grid(t);
}

} // namespace quil
