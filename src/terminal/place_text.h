#pragma once

#include <QString>

namespace quil {

struct Selection;

// What a screen acting on the selected table shows of it below its own caption,
// so the waiter sees where he works: "Masa 4 · Salon", with the bill's amount when
// the table's row is loaded and holds one ("Masa 4 · Salon · 450.00"). Empty when
// no table is selected.
QString table_place_text(const Selection& selection);

} // namespace quil
