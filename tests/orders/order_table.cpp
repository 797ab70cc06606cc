/*
 * Builds an order-entry fixture on a TestTerminal. The constructor seeds one hall, two menu groups
 * with their kitchen and category rows, and an empty row for table 5. It then selects that table,
 * sets the prompting user and the waiter, and shows order entry with kitchen sends only counted in
 * `sends`. item adds menu rows. select, type and add play a user's touches on the shown entry, in
 * that order.
 */
#include "order_table.h"

#include "core/error.h"

namespace quil::test {

// The initializers follow the members' declaration order, so tt exists before t, ui and entry are
// bound to its terminal.
OrderTable::OrderTable(StationConfig station, Settings settings)
    : tt(std::move(station), std::move(settings)), t(tt.t()), ui(tt.ui), entry(tt.t())
{
    tt.sql("INSERT INTO Q_Admin (hall_name, auto_print, aqua) VALUES ('Salon', 0, 0)");
    tt.sql(
        "INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT, articel_id) VALUES ('Salon', 'Izgara', 'MUTFAK', 3)");
    tt.sql("INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT, articel_id) VALUES ('Salon', 'İçecek', 'BAR', 1)");
    tt.sql("INSERT INTO Q_Grups (GRUP, CATEGORY, fatura) VALUES ('Izgara', 'Yiyecek', 'A')");
    tt.sql("INSERT INTO Q_Grups (GRUP, CATEGORY, fatura) VALUES ('İçecek', 'İçecek', 'B')");
    tt.sql("INSERT INTO Q_master_table (hall_name, Masa, sira, subtotal, total, kuv_tut, adisyaz, waiter, waipwd, "
           "servpercent, indpercent, manser, manindyuz) VALUES ('Salon', '5', 5, 0, 0, 0, 1, '', '', 0, 0, 0, 0)");
    t.selection.hall = QStringLiteral("Salon");
    // Unlike the stored Masa '5', the selected table text carries trailing blanks.
    t.selection.table = QStringLiteral("5    ");
    t.selection.bill_number = QStringLiteral("12");
    t.prompt_user = {QStringLiteral("Ayşe"), QStringLiteral("2222")};
    t.order_waiter = QStringLiteral("Ali");
    // Replaces the kitchen print, so each send only increments `sends`.
    entry.kitchen_send = [this](Terminal&) { ++sends; };
    entry.show();
}

void OrderTable::item(const MenuItem& item)
{
    // KODU falls back to the name when no code is given, so {name "Ayran"} is stored with KODU
    // "Ayran". SIRA and URUN are always 1, and the two flags go in as 0 or 1.
    tt.sql("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, MALIYET, SIRA, URUN, secenek, bgnsat, fixmenu) "
           "VALUES (?, ?, ?, ?, ?, 1, 1, ?, ?, ?)",
           {item.code.isEmpty() ? item.name : item.code, item.name, item.group, item.price, item.cost,
            int(item.options), item.remaining, int(item.fixed_menu)});
}

void OrderTable::select(const QString& item, const QString& group)
{
    // Selects every group whose GRUP matches. When none matches, the current group stays and its
    // items are searched.
    for (int g = 0; g < entry.groups().size(); ++g)
        if (entry.groups()[g].text("GRUP") == group)
            entry.select_group(g);
    for (int i = 0; i < entry.items().size(); ++i)
        if (entry.items()[i].text("ADI") == item)
            entry.select_item(i);
    // Fails when the name is not among the current group's items, for example an item of "İçecek"
    // looked for under "Izgara".
    if (entry.item() != item)
        throw Error("fixture: item not on the menu: " + item);
}

void OrderTable::type(const QString& quantity)
{
    // Clearing first makes the typed text replace the quantity. Each character is a separate key,
    // so "2.5" presses "2", "." and "5".
    entry.clear_quantity();
    for (QChar c : quantity)
        entry.press_key(QString(c));
}

bool OrderTable::add(const QString& item, const QString& quantity)
{
    // Returns whatever entry.add reports. With the default quantity "0", the keypad is cleared and
    // a "0" key is pressed.
    select(item);
    type(quantity);
    return entry.add();
}

} // namespace quil::test
