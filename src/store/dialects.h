#pragma once

#include "store/database.h"
#include "store/dialect.h"

#include <memory>

namespace quil {

std::unique_ptr<Dialect> make_dialect(Backend backend);

// Name of the text collation registered on every SQLite connection: trailing
// blanks ignored, case-insensitive, Turkish dotted and dotless i alike. PostgreSQL
// databases hold an ICU collation of the same name (case rules only; see dialects.cpp).
inline constexpr const char* kTextCollation = "QUILTEXT";

// The comparison behind kTextCollation (also used by tests).
int compare_text(QStringView a, QStringView b);
// The same comparison on UTF-8 texts.
int compare_text_utf8(QByteArrayView a, QByteArrayView b);

} // namespace quil
