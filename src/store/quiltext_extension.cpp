// The SQLite loadable extension "quiltext": registers the terminal's text collation
// QUILTEXT on a connection of another program, so that the sqlite3 shell can read,
// sort and change a station database in the terminal's order:
//   sqlite3 -cmd ".load /usr/lib/x86_64-linux-gnu/quil/quiltext" station.db
#include "store/text_collation.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_quiltext_init(sqlite3* db, char** error,
                                                                            const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    int rc = sqlite3_create_collation(db, quil::kTextCollation, SQLITE_UTF8, nullptr, quil::sqlite_collate_utf8);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation(db, quil::kTextCollation, SQLITE_UTF16, nullptr, quil::sqlite_collate_utf16);
    if (rc != SQLITE_OK)
        *error = sqlite3_mprintf("cannot register the collation %s", quil::kTextCollation);
    return rc;
}
