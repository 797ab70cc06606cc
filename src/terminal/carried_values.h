#pragma once

#include <QString>

namespace quil {

// The four journal slots (gunluk); a slot an act does not set keeps its value.
struct JournalSlots {
    QString reason;        // sebep
    QString item_text;     // URUN_ADI
    QString quantity_text; // ADET
    QString detail;        // deta
};

// The user row the code prompt matched last (its query `bul` stays on it).
struct PromptUser {
    QString username;
    QString pwd;
};

} // namespace quil
