#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace quil {

// Name of the text collation registered on every SQLite connection: trailing
// blanks ignored, case-insensitive, Turkish dotted and dotless i alike. PostgreSQL
// databases hold an ICU collation of the same name (case rules only; see dialects.cpp).
// The SQLite loadable extension quiltext registers the same comparison for other
// programs (the sqlite3 shell).
inline constexpr const char* kTextCollation = "QUILTEXT";

// The comparison behind kTextCollation (also used by tests).
int compare_text(QStringView a, QStringView b);
// A text that two texts share exactly when compare_text finds them equal.
QString collation_key(QStringView text);
// The same comparison on UTF-8 texts.
int compare_text_utf8(QByteArrayView a, QByteArrayView b);

// The comparison as SQLite calls a collation, for UTF-8 and for UTF-16 texts in the
// machine's byte order. Both order alike: an index built by either stays valid for the other.
int sqlite_collate_utf8(void*, int len_a, const void* a, int len_b, const void* b);
int sqlite_collate_utf16(void*, int len_a, const void* a, int len_b, const void* b);

} // namespace quil
