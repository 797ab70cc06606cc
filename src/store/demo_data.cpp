/*
 * Fills an empty store with a sample restaurant through db.exec with positional values. The static
 * tables kItems and kGroups drive the menu rows, and each add_ function writes one area.
 * add_open_tables also sets the line-code counter from the lines it posts.
 */
#include "store/demo_data.h"

#include "store/database.h"

#include <QDateTime>

namespace quil {

namespace {

struct Item {
    const char* code;
    const char* name;
    const char* group;
    double price;
    double cost;
    bool options = false;
    bool fixed_menu = false;
};

const Item kItems[] = {
    {"C01", "Mercimek Çorbası", "Çorbalar", 45, 12, true},
    {"C02", "Ezogelin Çorbası", "Çorbalar", 45, 11, true},
    {"C03", "İşkembe Çorbası", "Çorbalar", 60, 20, true},
    {"A01", "Karnıyarık", "Ana Yemekler", 120, 40},
    {"A02", "Hünkar Beğendi", "Ana Yemekler", 165, 60},
    {"A03", "Günün Yemeği", "Ana Yemekler", -1, 35},
    {"I01", "Adana Kebap", "Izgaralar", 180, 70, true},
    {"I02", "Izgara Köfte", "Izgaralar", 150, 55, true},
    {"I03", "Karışık Izgara Tabağı Büyük", "Izgaralar", 450, 180, true},
    {"T01", "Künefe", "Tatlılar", 90, 30},
    {"T02", "Sütlaç", "Tatlılar", 60, 15},
    {"T03", "Fıstıklı Baklava", "Tatlılar", 110, 45},
    {"B01", "Ayran", "İçecekler", 20, 5, true},
    {"B02", "Çay", "İçecekler", 10, 2},
    {"B03", "Türk Kahvesi", "İçecekler", 35, 8},
    {"B04", "Kola", "İçecekler", 30, 12},
    {"B05", "Su", "İçecekler", 10, 3},
    {"M01", "Öğle Menüsü", "Menüler", 200, 80},
    {"M02", "Menü Çorbası", "Menüler", 45, 10, false, true},
    {"M03", "Menü İçeceği", "Menüler", 20, 4, false, true},
};

// Each group's department goes into Q_Admin_Second for every hall, and its category and invoice go
// into Q_Grups. The group names are the same strings that kItems uses.
struct Group {
    const char* name;
    const char* department;
    const char* category;
    const char* invoice;
};

const Group kGroups[] = {
    {"Çorbalar", "MUTFAK", "Yiyecek", "YEMEK"},  {"Ana Yemekler", "MUTFAK", "Yiyecek", "YEMEK"},
    {"Izgaralar", "IZGARA", "Yiyecek", "YEMEK"}, {"Tatlılar", "MUTFAK", "Yiyecek", "TATLI"},
    {"İçecekler", "BAR", "İçecek", "ICECEK"},    {"Menüler", "MUTFAK", "Yiyecek", "YEMEK"},
};

void add_halls(Database& db)
{
    // The eighteen markers take the values below in order, and the literal 1s and 0s are the same
    // for every hall. Only Paket binds 1 in the takeaway position and leaves caption2 and caption3
    // empty.
    const QString halls =
        "INSERT INTO Q_Admin (hall_name, caption1, caption2, caption3, which_port, which_portad, which_prnt, "
        "takeaway, kuversor, kuverfiyat, servisac, serviskota, add_service_percent, adisyonyaz, cariadres, "
        "sure, RNK, hesapkapanis, quilhesapkapat, ask_mrs, ask_disc, ask_bill_trnsfer, ask_waiter_pwd, "
        "auto_print, auto_cust_ind, view_table, masaac, urunind, onodeme, DVZ, malifis, aqua) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, 1, 1, 1, ?, ?, 0, 0, 1, ?, 0, 0, 0, 0, 0, 0)";
    // Salon asks covers; Bahçe adds a 10 % service charge above 100.
    db.exec(halls, {"Salon", "QUIL RESTORAN", "Bağdat Cad. No:12 Kadıköy", "Yine Bekleriz", "KASA", "FIS", 1, 0, 1, 5,
                    0, 0, 0, 45, "33023", 1, 1, 0});
    db.exec(halls, {"Bahçe", "QUIL RESTORAN", "Bahçe Katı", "Afiyet Olsun", "KASA", "FIS", 1, 0, 0, 0, 1, 100, 10, 60,
                    "33023", 0, 0, 1});
    db.exec(halls, {"Paket", "QUIL PAKET", "", "", "KASA", "FIS", 1, 1, 0, 0, 0, 0, 0, 0, "0", 0, 0, 0});
}

// Writes a row with Masa "0" and sira 0, then tables 1 to count, storing the number as text in
// Masa and as an int in sira. Salon's count of 24 gives 25 rows.
void add_tables(Database& db, const QString& hall, int count)
{
    const QString sql = "INSERT INTO Q_master_table (hall_name, Masa, masaadi, sira, pax, waiter, waipwd, "
                        "gelissaat, HESADI, Adsno, adisyaz, subtotal, total, servpercent, servtotal, indpercent, "
                        "indtotal, manser, manindyuz, kuv_tut, harici_kuv_tut, on_odeme, RNK) "
                        "VALUES (?, ?, '', ?, 0, '', '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '0')";
    db.exec(sql, {hall, "0", 0});
    for (int n = 1; n <= count; ++n)
        db.exec(sql, {hall, QString::number(n), n});
}

void add_menu(Database& db)
{
    // order restarts at 1 inside each hall, so every hall numbers the six groups 1 to 6 in kGroups
    // order. Each department's printer path is its own name.
    for (const char* hall : {"Salon", "Bahçe", "Paket"}) {
        int order = 1;
        for (const Group& group : kGroups) {
            db.exec("INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT, articel_id) VALUES (?, ?, ?, ?)",
                    {hall, group.name, group.department, order++});
        }
        for (const char* department : {"MUTFAK", "IZGARA", "BAR"})
            db.exec("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES (?, ?, ?)",
                    {hall, department, department});
    }
    for (const Group& group : kGroups)
        db.exec("INSERT INTO Q_Grups (GRUP, CATEGORY, fatura) VALUES (?, ?, ?)",
                {group.name, group.category, group.invoice});
    db.exec("INSERT INTO Q_indirimsiz_grup (GRUP) VALUES (?)", {"Menüler"});

    // SIRA runs 1 to 20 in kItems order. Every menu item gets URUN 1, KDV 10 and bgnsat 0 before
    // T01's count is set.
    int order = 1;
    for (const Item& item : kItems) {
        db.exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, MALIYET, SIRA, URUN, secenek, bgnsat, fixmenu, "
                "KDV, satis_dur) VALUES (?, ?, ?, ?, ?, ?, 1, ?, 0, ?, 10, 'False')",
                {item.code, item.name, item.group, item.price, item.cost, order++, item.options ? 1 : 0,
                 item.fixed_menu ? 1 : 0});
    }
    // A counted item: twelve portions left today.
    db.exec("UPDATE Q_ITEMS SET bgnsat = 12 WHERE KODU = 'T01'");
    // Stock items the recipes consume.
    for (const auto& [code, name, cost] :
         {std::tuple{"S01", "Kıyma", 400.0}, {"S02", "Lavaş", 3.0}, {"S03", "Süt", 30.0}}) {
        // Stock items get URUN 0, group Stok, price 0, BIRIM kg and no SIRA.
        db.exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, MALIYET, URUN, BIRIM, satis_dur) "
                "VALUES (?, ?, 'Stok', 0, ?, 0, 'kg', 'False')",
                {code, name, cost});
    }
    // Tutar is Fiyati times Miktar, and firetut is Fiyati times firemik. For example, I01 takes
    // 0.15 of S01 at 400, giving 60, with 0.01 waste, giving 4.
    const QString recipe = "INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Fiyati, Miktar, Tutar, "
                           "firemik, firetut) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    db.exec(recipe, {"I01", "S01", "Kıyma", 400, 0.15, 60, 0.01, 4});
    db.exec(recipe, {"I01", "S02", "Lavaş", 3, 1, 3, 0, 0});
    db.exec(recipe, {"I02", "S01", "Kıyma", 400, 0.12, 48, 0.01, 4});
    db.exec(recipe, {"T02", "S03", "Süt", 30, 0.2, 6, 0, 0});

    const QString common = "INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK, FIYAT) VALUES (?, ?, ?)";
    // A null QVariant binds a null price, so only Ekstra Lavaş (5) and Naneli (2.5) carry one.
    for (const auto& [group, option, price] : {std::tuple{"Izgaralar", "Az Pişmiş", QVariant()},
                                               {"Izgaralar", "Çok Pişmiş", QVariant()},
                                               {"Izgaralar", "Acılı", QVariant()},
                                               {"Izgaralar", "Ekstra Lavaş", QVariant(5)},
                                               {"Çorbalar", "Limonlu", QVariant()},
                                               {"Çorbalar", "Ekmek Yok", QVariant()},
                                               {"İçecekler", "Buzlu", QVariant()},
                                               {"İçecekler", "Naneli", QVariant(2.5)}})
        db.exec(common, {group, option, price});
    const QString detail = "INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT) VALUES (?, ?, ?)";
    db.exec(detail, {"I01", "Ekstra Porsiyon", 60});
    db.exec(detail, {"I01", "Közlenmiş Biber", 10});
    db.exec(detail, {"I02", "Peynirli", 15});
    db.exec(detail, {"B01", "Yayık Ayranı", 5});
}

void add_people_and_payments(Database& db)
{
    // Ahmet's pwd 1111 is the waipwd that add_open_tables writes on the open tables.
    const QString user = "INSERT INTO Q_Userkontrol (username, pwd, bolum) VALUES (?, ?, ?)";
    db.exec(user, {"Ahmet", "1111", "Garson"});
    db.exec(user, {"Ayşe", "2222", "Garson"});
    db.exec(user, {"Müdür", "9999", "Admin"});
    db.exec(user, {"Kasa", "5555", "Kasiyer"});
    int order = 1;
    // SIRA follows the list order 1 to 6, and HAVALE is the only type bound with POS "0".
    for (const auto& [type, offered] : {std::pair{"NAKIT", "1"},
                                        {"KREDI KARTI", "1"},
                                        {"YEMEK CEKI", "1"},
                                        {"KREDI", "1"},
                                        {"OTEL_KREDI", "1"},
                                        {"HAVALE", "0"}})
        db.exec("INSERT INTO Q_odemetipi (odemetipi, POS, SIRA) VALUES (?, ?, ?)", {type, offered, order++});
    // The two named customers also use their phone number as HESNO. Only Yılmaz Tekstil binds a
    // nonzero auto_ind (10), and A_Pool then gets Deniz Yapı's HESNO.
    const QString customer = "INSERT INTO Q_Customer (HESNO, HESADI, Grup, auto_ind, Telefon, Adres, ustlimit) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)";
    db.exec(customer, {"100", "Günlük Müsteri", "Kasa", 0, "", "", 0});
    db.exec(customer, {"101", "Salon Kasası", "Kasa", 0, "", "", 0});
    db.exec(customer, {"05321234567", "Yılmaz Tekstil", "MUSTERI", 10, "05321234567",
                       "Atatürk Mah. Cumhuriyet Cad. No:45 Kat:3 Daire:12 Ataşehir İstanbul", 5000});
    db.exec(customer, {"05339876543", "Deniz Yapı", "MUSTERI", 0, "05339876543", "Moda Cad. No:8 Kadıköy", 2000});
    db.exec("INSERT INTO A_Pool (C_ID) VALUES (?)", {"05339876543"});
}

// A few open tables so that the grid shows its states from the first start.
void add_open_tables(Database& db)
{
    // Twenty minutes before now, as HH:mm:ss: at 14:30:00 it gives 14:10:00. QTime wraps past
    // midnight, so at 00:05:00 it gives 23:45:00. Every line and table shares this one time.
    const QString now = QTime::currentTime().addSecs(-20 * 60).toString("HH:mm:ss");
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    // Each posted line takes the next value as its sil, so the six lines below get 1 to 6.
    qint64 code = 0;
    enum class Kitchen {
        Sent,   // the ticket is printed
        Queued, // waiting for the next kitchen send
    };
    // Posts one line and returns its amount, price times quantity. A sent line gets yaz 1; a
    // queued one gets yaz 0 plus a Q_master_delete row marked gonder.
    auto line = [&](const QString& hall, const QString& table, const char* item, const char* name,
                    const char* department, const char* category, double price, double quantity, Kitchen kitchen) {
        const bool queued = kitchen == Kitchen::Queued;
        ++code;
        db.exec("INSERT INTO Q_master_detay (sil, hall_name, masa, ozellik, ReceteKodu, ReceteAdi, categori, "
                "department, mal, bfiyat, adet, total, yaz, sip_time, fatura, waiter) "
                "VALUES (?, ?, ?, '', ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 'YEMEK', 'Ahmet')",
                {code, hall, table, item, name, category, department, price, quantity, price * quantity, queued ? 0 : 1,
                 now});
        if (queued)
            db.exec("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, ReceteAdi, "
                    "adet, category, department, articel_id, iade) VALUES (?, 'gonder', '', ?, ?, ?, ?, ?, ?, ?, "
                    "1, 0)",
                    {code, hall, table, item, name, quantity, category, department});
        return price * quantity;
    };
    // Fills a table row that add_tables inserted; without that row the UPDATE changes nothing.
    // Subtotal and total both take the sum of the lines. Adsno takes printed_bill, and adisyaz is
    // 1 only when printed_bill is above 0, which also records it in Q_adisyon.
    auto open = [&](const QString& hall, const QString& table, double total, int covers, int printed_bill) {
        db.exec("UPDATE Q_master_table SET waiter = 'Ahmet', waipwd = '1111', gelissaat = ?, today = ?, "
                "pax = ?, subtotal = ?, total = ?, Adsno = ?, adisyaz = ? WHERE hall_name = ? AND Masa = ?",
                {now, db.date_value(today), covers, total, total, printed_bill, printed_bill > 0 ? 1 : 0, hall, table});
        if (printed_bill > 0)
            db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {printed_bill});
    };
    // Salon 3 totals 45 × 2 + 180 × 2 = 450 for two covers, with no bill printed. Salon 5 is the
    // only table with bill 1.
    open("Salon", "3",
         line("Salon", "3", "C01", "Mercimek Çorbası", "MUTFAK", "Yiyecek", 45, 2, Kitchen::Sent) +
             line("Salon", "3", "I01", "Adana Kebap", "IZGARA", "Yiyecek", 180, 2, Kitchen::Sent),
         2, 0);
    open("Salon", "5", line("Salon", "5", "A02", "Hünkar Beğendi", "MUTFAK", "Yiyecek", 165, 1, Kitchen::Sent), 1, 1);
    // Both Salon 8 lines are queued, for 10 × 4 + 90 × 2 = 220.
    open("Salon", "8",
         line("Salon", "8", "B02", "Çay", "BAR", "İçecek", 10, 4, Kitchen::Queued) +
             line("Salon", "8", "T01", "Künefe", "MUTFAK", "Yiyecek", 90, 2, Kitchen::Queued),
         4, 0);
    open("Bahçe", "2",
         line("Bahçe", "2", "I03", "Karışık Izgara Tabağı Büyük", "IZGARA", "Yiyecek", 450, 1, Kitchen::Sent), 3, 0);
    // Stores the last code, 6, so line codes handed out later continue after the demo's lines.
    db.exec("UPDATE Q_SETUP SET SILME_NO = ?", {code});
}

} // namespace

void fill_demo_data(Database& db)
{
    // A failing insert rolls back every row written here. The order matters, because
    // add_open_tables updates the Q_master_table rows that add_tables inserts.
    db.transaction([&] {
        add_halls(db);
        add_tables(db, "Salon", 24);
        add_tables(db, "Bahçe", 20);
        add_tables(db, "Paket", 4);
        add_menu(db);
        add_people_and_payments(db);
        add_open_tables(db);
    });
}

} // namespace quil
