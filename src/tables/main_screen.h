#pragma once

#include <QString>
#include <QStringList>

namespace quil {

class Terminal;

// What the main screen shows beside the grid once it has opened.
struct MainScreenView {
    QStringList halls;                // the hall chooser's list
    bool hall_chooser_visible = true; // hidden when exactly one hall exists
    bool advance_visible = false;     // "Kapora Bakiye": a touched table's advance and balance
};

// The main screen opens (FormShow) for the hall chosen at sign-in: the selection,
// hall list and hall settings. The grid is built next (rebuild_grid), on its own, so that
// a failing build leaves the rest of the screen in place.
MainScreenView main_screen_show(Terminal& t, const QString& hall);

// Another hall was chosen (possecimPropertiesCloseUp): no table stays selected
// and the grid shows the new hall.
void choose_hall(Terminal& t, const QString& hall);

// The 10-second refresh (tmrTimer); it rests while the last rebuild failed.
void refresh_tick(Terminal& t);

inline constexpr int kRefreshIntervalMs = 10000;

} // namespace quil
