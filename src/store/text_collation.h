#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace quil {

// Name of the text collation registered on every SQLite connection: trailing
// blanks ignored, case folded by Turkish rules (I with ı, İ with i), accents kept,
// and the Turkish letters sorted after the letter they are written from, as SQL
// Server's Turkish_CI_AS compares and sorts. PostgreSQL databases hold an ICU
// collation of the same name (Turkish, case-insensitive; see dialects.cpp).
// The SQLite loadable extension quiltext registers the same comparison for other
// programs (the sqlite3 shell).
inline constexpr const char* kTextCollation = "QUILTEXT";

// The version of that comparison's order that indexes of an embedded file were
// built with (PRAGMA user_version); an older file's indexes are built again.
inline constexpr int kTextCollationVersion = 1;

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
