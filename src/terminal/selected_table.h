#pragma once

#include "terminal/terminal.h"

namespace quil {

// Whether a table is selected whose order lines the main screen has loaded: the
// buttons that adjust, move or charge a bill act only on such a table.
inline bool selected_table_has_lines(const Terminal& t)
{
    return !t.f.masano.isEmpty() && t.masadetay_open && !t.masadetay.isEmpty();
}

} // namespace quil
