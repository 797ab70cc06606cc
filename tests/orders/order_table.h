#pragma once

#include "orders/order_entry.h"
#include "test_terminal.h"

#include <QVariant>

namespace quil::test {

// A menu item of the fixture's menu; fields not set keep these values.
struct MenuItem {
    QString name;
    QVariant price = 10.0; // SFIYAT; QVariant() for NULL
    QString code;          // KODU, defaults to the name
    QString group = QStringLiteral("Izgara");
    bool options = false; // secenek
    double remaining = 0; // bgnsat
    bool fixed_menu = false;
    double cost = 0; // MALIYET
};

// Order entry on hall "Salon", table "5" (selected with the trailing blanks the grid
// keeps): group "Izgara" (kitchen "MUTFAK", category "Yiyecek", articel_id 3) and
// group "İçecek" (bar), an empty table row, order entry shown. Kitchen sends are
// counted instead of printed.
class OrderTable {
public:
    explicit OrderTable(StationConfig station = TestTerminal::default_station(), Settings settings = {});

    void item(const MenuItem& item);
    // Selects the group and item, types the quantity on the keypad and presses "Ekle".
    bool add(const QString& item, const QString& quantity = QStringLiteral("0"));
    void select(const QString& item, const QString& group = QStringLiteral("Izgara"));
    void type(const QString& quantity);

    Rows rows(const QString& sql, const QVariantList& params = {}) { return t.db.select(sql, params); }
    Row table_row() { return t.db.first(QStringLiteral("SELECT * FROM Q_master_table WHERE Masa = '5'")); }
    Rows lines() { return rows(QStringLiteral("SELECT * FROM Q_master_detay ORDER BY QD_ID")); }
    Rows queue() { return rows(QStringLiteral("SELECT * FROM Q_master_delete ORDER BY QT_ID")); }
    Rows journal() { return rows(QStringLiteral("SELECT * FROM Q_bugs ORDER BY B_ID")); }
    double remaining(const QString& code)
    {
        return t.db.first(QStringLiteral("SELECT bgnsat FROM Q_ITEMS WHERE KODU = ?"), {code}).number("bgnsat");
    }

    TestTerminal tt;
    Terminal& t;
    ScriptedUi& ui;
    OrderEntry entry;
    int sends = 0;
};

} // namespace quil::test
