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
