#include "store/schema_indexes.h"

#include "store/dialect.h"

namespace quil {

const QList<IndexDef>& schema_indexes()
{
    static const QList<IndexDef> indexes = {
        {"ix_master_table_table", "Q_master_table", {"hall_name", "Masa"}},
        // The last line of a table (on every grid rebuild, and Q_table_time) is the
        // index's last entry for that table.
        {"ix_master_detay_table", "Q_master_detay", {"hall_name", "masa", "QD_ID"}},
        {"ix_master_detay_sil", "Q_master_detay", {"sil"}},
        {"ix_master_delete_table", "Q_master_delete", {"hall_name", "masa"}},
        {"ix_items_kodu", "Q_ITEMS", {"KODU"}},
        {"ix_items_grup", "Q_ITEMS", {"GRUP", "ADI"}},
        {"ix_customer_name", "Q_Customer", {"HESADI"}},
        {"ix_mars_table", "Q_Mars", {"hall_name", "Masa"}},
        {"ix_disc_table", "Q_disc_mdy", {"hall_name", "masa"}},
        {"ix_admin_hall", "Q_Admin", {"hall_name"}},
        // Bill numbers are never issued twice.
        {"ux_adisyon", "Q_adisyon", {"adisyon"}, true},
        // An action a station took while the server was out of reach is written once.
        {"ux_outage_actions", "Q_outage_actions", {"action_id"}, true},
    };
    return indexes;
}

QString create_index_statement(const IndexDef& index, const Dialect& dialect)
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, index.table,
             index.columns.join(QStringLiteral(", ")),
             index.unique ? dialect.unique_index_filter(index.columns) : QString());
}

} // namespace quil
