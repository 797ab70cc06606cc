#pragma once

#include <QList>
#include <QStringList>

namespace quil {

class Terminal;

// The two lists of the table detail screen (detayfrm), as texts.
struct TableDetail {
    QList<QStringList> table; // one row: hall, table, account, subtotal
    QList<QStringList> lines; // one row per order line
};

inline const QStringList kDetailTableColumns = {"Pos", "Masa", "Cari", "Toplam"};
inline const QStringList kDetailLineColumns = {"Ürün Adı", "Extra", "Adet", "Toplam", "Saat", "Garson"};

// The detail screen's show step: reloads the selected table's row and order lines
// so that both lists show the database's latest state.
TableDetail load_table_detail(Terminal& t);

} // namespace quil
