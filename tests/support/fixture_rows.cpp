/*
 * Inserts fixture rows into the database. Each table's defaults fill the columns a test leaves
 * out, and insert_row turns the merged map into one parameterised INSERT. add_hall and add_table
 * set the key columns before they call insert_row.
 */
#include "fixture_rows.h"

#include "store/database.h"

#include <QHash>

namespace quil::test {

const QVariantMap& row_defaults(const QString& table)
{
    // Built once. Tables missing here get the empty map, and their rows hold only what the test
    // gives.
    static const QHash<QString, QVariantMap> defaults = {
        {"Q_Admin",
         {{"takeaway", 0}, {"kuverfiyat", 0}, {"add_service_percent", 0}, {"caption1", ""}, {"caption2", ""}}},
        {"Q_master_table",
         {{"masaadi", ""},    {"pax", 0},       {"waiter", ""},        {"waipwd", ""},  {"gelissaat", ""},
          {"HESADI", ""},     {"Adsno", 0},     {"adisyaz", 0},        {"subtotal", 0}, {"total", 0},
          {"servpercent", 0}, {"servtotal", 0}, {"indpercent", 0},     {"indtotal", 0}, {"manser", 0},
          {"manindyuz", 0},   {"kuv_tut", 0},   {"harici_kuv_tut", 0}, {"on_odeme", 0}, {"RNK", "0"},
          {"ma_baslik", 0}}},
        {"Q_master_detay", {{"ReceteAdi", "Çay"}, {"sip_time", "12:00:00"}}},
    };
    // A static empty map, since the function returns a reference and a temporary would not outlive
    // the call.
    static const QVariantMap none;
    const auto it = defaults.constFind(table);
    return it == defaults.constEnd() ? none : *it;
}

QVariantMap with_defaults(QVariantMap given, const QVariantMap& defaults)
{
    // Given values win: given {pax: 4} with defaults {pax: 0, waiter: ""} yields {pax: 4, waiter:
    // ""}.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (!given.contains(it.key()))
            given.insert(it.key(), it.value());
    return given;
}

void insert_row(Database& db, const QString& table, const QVariantMap& columns)
{
    const QVariantMap row = with_defaults(columns, row_defaults(table));
    // One ? per column; keys() and values() of the same QVariantMap come in the same key order, so
    // each value meets its column.
    const QStringList marks(row.size(), QStringLiteral("?"));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, row.keys().join(','), marks.join(',')),
            row.values());
}

void add_hall(Database& db, const QString& hall, QVariantMap columns)
{
    columns.insert("hall_name", hall);
    insert_row(db, "Q_Admin", columns);
}

void add_table(Database& db, const QString& hall, const QString& masa, int sira, QVariantMap columns)
{
    // sira fills the place only when columns does not name one. hall_name and Masa are set
    // afterwards and override anything columns holds for them.
    columns = with_defaults(columns, {{"sira", sira}});
    columns.insert("hall_name", hall);
    columns.insert("Masa", masa);
    insert_row(db, "Q_master_table", columns);
}

} // namespace quil::test
