#include "payment/stock_movements.h"

#include "core/numbers.h"
#include "store/database.h"

#include <QHash>
#include <optional>

namespace quil {

namespace {

const QString kSale = QStringLiteral("Satış");
const QString kWaste = QStringLiteral("Zayi");

// One Q_Items_mov row.
struct Movement {
    QString kind;  // Islem
    QString code;  // StokKodu
    QString name;  // StokAdi
    QString group; // Grup
    QString department;
    QString measure;               // Olcu
    QString unit;                  // Birim
    double unit_quantity = 0;      // BIRIMMIK
    double count = 0;              // Adet
    double out = 0;                // Cikan
    Money price;                   // Fiyat
    Money amount;                  // Tutar
    double vat = 0;                // Kdv
    QString product;               // urun: "1" item, "0" ingredient
    Money cost;                    // Maliyet
    std::optional<QString> waiter; // ack: items only
};

Statement movement_insert(const ClosingStock& c, const Movement& m)
{
    QVariantList values{c.account.name,   c.time,    c.bill_number,   m.kind,
                        c.date,           m.code,    m.name,          m.group,
                        m.department,     m.measure, m.unit,          m.unit_quantity,
                        m.count,          0,         m.out,           m.price.value(),
                        m.amount.value(), m.vat,     c.account.group, c.account.number,
                        m.product,        c.hall,    m.cost.value(),  num::general(c.discount_percent * -1)};
    QString columns = QStringLiteral("HESADI, Saat, adsno, Islem, tarih, StokKodu, StokAdi, Grup, department, Olcu, "
                                     "Birim, BIRIMMIK, Adet, Giren, Cikan, Fiyat, Tutar, Kdv, hesgrup, HESNO, urun, "
                                     "hall_name, Maliyet, Vade");
    if (m.waiter) {
        columns += QStringLiteral(", ack");
        values.append(*m.waiter);
    }
    QStringList marks(values.size(), QStringLiteral("?"));
    return {QStringLiteral("INSERT INTO Q_Items_mov (") + columns + QStringLiteral(") VALUES (") +
                marks.join(QStringLiteral(", ")) + ')',
            values};
}

// The line's amount after the table's percentage discount.
Money discounted_amount(const Row& line, double percent)
{
    const Money total = line.money(QStringLiteral("total"));
    if (percent == 0)
        return total;
    return (total - (total / 100 * percent).in_general_form()).in_general_form();
}

// The first row of each key, keyed by the text of `column`, in result order.
QHash<QString, Row> first_by(const Rows& rows, const QString& column)
{
    QHash<QString, Row> first;
    for (const Row& row : rows)
        if (const QString key = row.text(column); !first.contains(key))
            first.insert(key, row);
    return first;
}

// The menu item of each of the table's order lines, by the line's QD_ID: the
// first Q_ITEMS row whose KODU matches the line's ReceteKodu as the server
// compares codes. A line whose item is no longer in the menu has none. Only the
// columns a movement takes are read: the driver describes and fetches each one.
Statement items_of_lines_statement(const QString& hall, const QString& table)
{
    return {QStringLiteral("SELECT d.QD_ID AS line_id, i.KODU, i.ADI, i.GRUP, i.SFIYAT, i.KDV, i.URUN_ID "
                           "FROM Q_master_detay d "
                           "JOIN Q_ITEMS i ON i.KODU = d.ReceteKodu "
                           "WHERE d.masa = ? AND d.hall_name = ?"),
            {table, hall}};
}

// The recipe of every item of the table's lines, by the item's URUN_ID, each
// ingredient by StokAdi with the group and unit of its own item (the first
// Q_ITEMS row of its StokKodu; empty when it has none).
Statement recipes_of_lines_statement(const QString& hall, const QString& table)
{
    return {
        QStringLiteral("SELECT i.URUN_ID AS item_id, r.U_ID, r.StokKodu, r.StokAdi, r.AMBMIKTAR, r.Miktar, r.Tutar, "
                       "r.firemik, r.firetut, g.GRUP AS ingredient_group, g.BIRIMAGR AS ingredient_unit "
                       "FROM Q_ITEMS i JOIN Q_ITEMS_DETAY r ON r.ReceteKodu = i.KODU "
                       "LEFT JOIN Q_ITEMS g ON g.KODU = r.StokKodu "
                       "WHERE i.URUN_ID IN (SELECT x.URUN_ID FROM Q_master_detay d "
                       "JOIN Q_ITEMS x ON x.KODU = d.ReceteKodu WHERE d.masa = ? AND d.hall_name = ?) "
                       "ORDER BY i.URUN_ID, r.StokAdi, r.U_ID"),
        {table, hall}};
}

QHash<QString, Rows> recipes_by_item(const Rows& parts)
{
    // An ingredient code that several Q_ITEMS rows hold gives its part once per
    // row, one after the other: the first one counts.
    QHash<QString, Rows> recipes;
    for (const Row& part : parts) {
        Rows& recipe = recipes[part.text(QStringLiteral("item_id"))];
        if (recipe.isEmpty() || recipe.last().text(QStringLiteral("U_ID")) != part.text(QStringLiteral("U_ID")))
            recipe.append(part);
    }
    return recipes;
}

QString item_text(const Row& item, const QString& column) { return item.empty() ? QString() : item.text(column); }
double item_number(const Row& item, const QString& column) { return item.empty() ? 0.0 : item.number(column); }

void add_recipe(QList<Statement>& inserts, const Row& line, const Rows& recipe, const ClosingStock& closing)
{
    const double count = line.number(QStringLiteral("adet"));
    const QString department = line.text(QStringLiteral("department"));
    for (const Row& part : recipe) {
        const QString code = part.text(QStringLiteral("StokKodu"));
        // An empty recipe price counts as 0.
        const Money price = part.money(QStringLiteral("Tutar"));
        Movement sale{.kind = kSale,
                      .code = code,
                      .name = part.text(QStringLiteral("StokAdi")),
                      .group = part.text(QStringLiteral("ingredient_group")),
                      .department = department,
                      .measure = part.text(QStringLiteral("AMBMIKTAR")),
                      .unit = part.text(QStringLiteral("ingredient_unit")),
                      .unit_quantity = part.number(QStringLiteral("Miktar")),
                      .count = count,
                      .out = num::in_general_form(part.number(QStringLiteral("Miktar")) * count),
                      .price = price,
                      .amount = (price * count).in_general_form(),
                      .vat = 0,
                      .product = QStringLiteral("0"),
                      .cost = price,
                      .waiter = std::nullopt};
        inserts.append(movement_insert(closing, sale));

        // The waste as the recipe states it, whatever the line's quantity.
        const double waste = part.number(QStringLiteral("firemik"));
        if (waste > 0) {
            const Money waste_value = part.money(QStringLiteral("firetut"));
            Movement loss = sale;
            loss.kind = kWaste;
            loss.unit_quantity = waste;
            loss.count = waste;
            loss.out = waste;
            loss.price = waste_value;
            loss.amount = waste_value;
            loss.cost = waste_value;
            inserts.append(movement_insert(closing, loss));
        }
    }
}

} // namespace

QList<Statement> stock_reads(const QString& hall, const QString& table)
{
    return {items_of_lines_statement(hall, table), recipes_of_lines_statement(hall, table)};
}

QList<Statement> stock_movements(const Rows& lines, const QList<Rows>& answers, const ClosingStock& closing)
{
    QList<Statement> inserts;
    const QHash<QString, Row> items = first_by(answers[0], QStringLiteral("line_id"));
    const QHash<QString, Rows> recipes = recipes_by_item(answers[1]);
    for (const Row& line : lines) {
        // An item no longer in the menu still leaves its sale, under the line's code and name.
        const QString line_code = line.text(QStringLiteral("ReceteKodu"));
        const Row item = items.value(line.text(QStringLiteral("QD_ID")));
        const double count = line.number(QStringLiteral("adet"));
        inserts.append(movement_insert(
            closing, {.kind = kSale,
                      .code = item.empty() ? line_code : item.text(QStringLiteral("KODU")),
                      .name = item.empty() ? line.text(QStringLiteral("ReceteAdi")) : item.text(QStringLiteral("ADI")),
                      .group = item_text(item, QStringLiteral("GRUP")),
                      .department = line.text(QStringLiteral("department")),
                      .measure = QStringLiteral("0"),
                      .unit = QStringLiteral("0"),
                      .unit_quantity = 0,
                      .count = count,
                      .out = count,
                      .price = item.empty() ? Money() : item.money(QStringLiteral("SFIYAT")),
                      .amount = discounted_amount(line, closing.discount_percent),
                      .vat = item_number(item, QStringLiteral("KDV")),
                      .product = QStringLiteral("1"),
                      .cost = line.money(QStringLiteral("mal")),
                      .waiter = line.text(QStringLiteral("waiter"))}));
        if (!item.empty())
            add_recipe(inserts, line, recipes.value(item.text(QStringLiteral("URUN_ID"))), closing);
    }
    return inserts;
}

} // namespace quil
