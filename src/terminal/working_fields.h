#pragma once

#include "core/money.h"

#include <QString>
#include <optional>

namespace quil {

// The main screen's working fields: the current hall, the selected table and what
// the bills and the closing read of it.
struct WorkingFields {
    QString pos_ed;                // current hall
    QString masano;                // selected table, as taken from the grid (blanks kept)
    QString cash_ed;               // station user (POS.INI gar)
    QString adi_ed;                // bill number (Adsno)
    std::optional<Money> discount; // indtotal of the table's row, none until the row is loaded
    QString servis_ed;             // service percent
    QString cari_ed;               // customer account (HESADI)
    QString tarih;                 // today's date
    QString kuvtut_ed;             // cover-charge text, "0" whenever a table is selected
    QString edtmasa;               // source table of a pending bill transfer
    QString edtsalon;              // source hall of a pending bill transfer
    QString edtodemetipi1;         // payment type chosen at closing

    // Enabled state of the send (btnGonder) and bill (btnFis) buttons.
    bool send_enabled = false;
    bool bill_enabled = true;
};

// The four journal slots (gunluk); a slot an act does not set keeps its value.
struct JournalSlots {
    QString reason;        // sebep
    QString item_text;     // URUN_ADI
    QString quantity_text; // ADET
    QString detail;        // deta
};

// What the options screen leaves for the next order line.
struct OptionsValues {
    QString flag = QStringLiteral("-");        // "0": the next line gets no options text
    QString text;                              // becomes ozellik of the next line
    QString extra_price = QStringLiteral("0"); // general number form
};

// The user row the code prompt matched last (its query `bul` stays on it).
struct PromptUser {
    QString username;
    QString pwd;
};

} // namespace quil
