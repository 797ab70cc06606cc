#pragma once

#include "store/database.h"

#include <QString>

namespace quil {

// One Q_bugs row; every column is stored as the text given here.
struct JournalRow {
    QString gun;      // date
    QString zaman;    // time
    QString garson;   // the table's (or line's) waiter
    QString sebep;    // reason
    QString urun_adi; // item text
    QString adet;     // quantity text
    QString hall_name;
    QString masa;
    QString username;
    QString total;
    QString adisyon; // bill number
    QString item_trans;
    QString bill_trans; // transfer mark
    QString deta;       // detail
};

// The insert of one journal row.
Statement journal_statement(const JournalRow& row);

} // namespace quil
