#pragma once

#include <QString>

namespace quil {

// The station's own state folder: $XDG_STATE_HOME/quil, else ~/.local/state/quil
// (the error log, the order book).
QString state_folder();

} // namespace quil
