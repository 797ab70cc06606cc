/*
 * Builds the INSERT that writes one JournalRow to Q_bugs.
 */
#include "store/journal.h"

namespace quil {

Statement journal_statement(const JournalRow& row)
{
    // Markers bind the fields in list order: a column must be added at the same place in both
    // lists.
    return {QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, Garson, sebep, URUN_ADI, ADET, hall_name, masa, "
                           "username, total, adisyon, item_trans, bill_trans, deta) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {row.gun, row.zaman, row.garson, row.sebep, row.urun_adi, row.adet, row.hall_name, row.masa, row.username,
             row.total, row.adisyon, row.item_trans, row.bill_trans, row.deta}};
}

} // namespace quil
