#pragma once

#include "store/database.h"
#include "store/dialect.h"

#include <memory>

namespace quil {

std::unique_ptr<Dialect> make_dialect(Backend backend);

// Name of the text collation registered on every SQLite connection: trailing
// blanks ignored, case-insensitive, Turkish dotted and dotless i alike.
inline constexpr const char* kTextCollation = "QUILTEXT";

// The comparison behind kTextCollation (also used by tests).
int compare_text(QStringView a, QStringView b);

} // namespace quil
