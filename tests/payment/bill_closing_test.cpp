// Closing a bill: the postings, the stock movements and the emptied table.
#include "billing_fixture.h"
#include "core/error.h"
#include "payment/bill_closing.h"
#include "payment/main_buttons.h"

using namespace quil;
using namespace quil::test;

namespace {

// Table 5 with bill number 12 and one line of 120.5 (item K01), with a queued
// line, a fiscal-print line, a course line and a discount marker; table 6 is
// another open table that no closing may touch.
struct Closing : BillingFixture {
    // Builds hall `name` with the caller's hall settings, then table 5 from the caller's table
    // values, with `defaults` filling only the keys the caller left out (tests pass `Adsno` 0 and
    // it stays 0). It also adds table 6 with its own line, and one row per table in each side
    // table a closing empties, so every test can check that only table 5 was cleared.
    explicit Closing(QVariantMap hall = {}, QVariantMap table = {}, const QString& hall_name = kHall) : name(hall_name)
    {
        // Set after the caller's values, so every hall built here has `quilhesapkapat` 1; the
        // password test changes it afterwards with an UPDATE on `Q_Admin`.
        hall.insert("quilhesapkapat", 1);
        add_hall(hall, name);
        // Closing and selecting act on the terminal's selected hall, so this must match the hall
        // the tables were added to.
        t().selection.hall = name;
        const QVariantMap defaults = {
            {"waiter", "Ali"},   {"waipwd", "1111"},       {"Adsno", 12}, {"pax", 2}, {"total", 120.5},
            {"subtotal", 120.5}, {"gelissaat", "11:00:00"}};
        table = with_defaults(table, defaults);
        add_table("5", table, name);
        add_table("6", {{"waiter", "Veli"}, {"total", 30}, {"subtotal", 30}}, name);
        add_line("6", "Çay", 3, 30, {}, name);
        // Bill 12 already has its record here, so an unnumbered bill is given one above the
        // highest number. With only this row it gets 13; after a row of 40 is added it gets 41.
        insert("Q_adisyon", {{"adisyon", 12}});
        insert("Q_ITEMS",
               {{"KODU", "K01"}, {"ADI", "Adana Kebap"}, {"GRUP", "Izgara"}, {"SFIYAT", 120.5}, {"KDV", 10}});
        // Both tables get a row in each of these, so a closing that deleted by hall alone, without
        // the table, would show up as a missing table 6 row.
        for (const char* lines : {"Q_master_delete", "Q_master_detay_MA"})
            for (const char* masa : {"5", "6"})
                insert(lines, {{"hall_name", name}, {"masa", masa}, {"ReceteAdi", "Ayran"}});
        for (const char* masa : {"5", "6"}) {
            insert("Q_Mars", {{"hall_name", name}, {"Masa", masa}, {"MADI", "Tatlı"}});
            insert("Q_disc_mdy", {{"hall_name", name}, {"masa", masa}, {"waiter", "Müdür"}});
        }
    }

    // `mal` 40 comes back as the sale movement's `Maliyet`, and the line's waiter Ayşe as its
    // `ack`. The total is passed on as given, not computed from the quantity.
    void kebap(double quantity = 1, double total = 120.5)
    {
        add_line("5", "Adana Kebap", quantity, total, {{"ReceteKodu", "K01"}, {"mal", 40}, {"waiter", "Ayşe"}}, name);
    }

    // Selects table 5 first because `close_bill` closes the terminal's selected table. It returns
    // false when there was no open bill to post.
    bool close(const QString& type = "NAKIT")
    {
        select("5", name);
        return close_bill(t(), type);
    }

    // Each row comes back as the listed columns joined by '|'. Tests pick fields by position (5 is
    // `Alacak`, 3 is `detay`, 6 is `AADI`), so reordering these names breaks those indexes.
    QStringList cash_lines()
    {
        return texts("SELECT * FROM Q_kasa_detay ORDER BY K_ID",
                     {"HESADI", "saat", "Tarih", "detay", "Q_odemetipi", "Alacak", "AADI", "ADEGIS"});
    }
    // Positions used by tests: 9–10 are `Borc`|`Alacak` and 13 is `indirim`.
    QStringList account_lines()
    {
        return texts("SELECT * FROM Q_Customer_details ORDER BY CD_ID",
                     {"pax", "Saat", "Tarih", "HESNO", "HESADI", "Grup", "ads", "Detay", "Q_odemetipi", "Borc",
                      "Alacak", "Garson", "Salon", "indirim"});
    }
    QStringList movements(const QStringList& columns)
    {
        return texts("SELECT * FROM Q_Items_mov ORDER BY M_ID", columns);
    }
    // Positions used by tests: 8 is `cari`, 9 `tutar`, 10 `ind` and 11 `servis`. The bill number
    // is matched as a number, so "41" finds the record of bill 41.
    QStringList bill_record(const QString& number = "12")
    {
        return texts("SELECT * FROM Q_adisyon WHERE adisyon = ?",
                     {"pax", "kuver", "detay", "islem", "tarih", "saat", "kasiyer", "garson", "cari", "tutar", "ind",
                      "servis", "hall_name", "masa"},
                     {number.toDouble()});
    }
    // Rows left of table 5 in each table that a closing empties.
    QStringList left_of_table()
    {
        QStringList left;
        // Gives one "table:count" entry per side table in this order, which is the order
        // `kEmptied` must keep.
        for (const char* lines : {"Q_master_detay", "Q_master_delete", "Q_master_detay_MA", "Q_Mars", "Q_disc_mdy"})
            left << QString("%1:%2").arg(lines).arg(count(
                QString("SELECT COUNT(*) AS n FROM %1 WHERE masa = ? AND hall_name = ?").arg(lines), {"5", name}));
        return left;
    }

    QString name;
};

const QStringList kEmptied = {"Q_master_detay:0", "Q_master_delete:0", "Q_master_detay_MA:0", "Q_Mars:0",
                              "Q_disc_mdy:0"};

// A table without an account (`HESADI` is empty) posts on the hall's own account. The hall name is
// used as account number and name, with group `Kasa`.
TEST(BillClosing, WalkInGuestPostsOnTheHallsCashAccount)
{
    Closing f;
    f.kebap();

    EXPECT_TRUE(f.close("KREDI KARTI"));

    // `Kasa 1` is the closing terminal's name, and `detay` is the bill number followed by
    // ".Adisyon".
    EXPECT_EQ(f.cash_lines(), QStringList{"Kasa 1|12:30:00|13.12.2026|12.Adisyon|KREDI KARTI|120.5|Salon|12"});
    // For a walk-in guest only the debit (`Borc` 120.5) is written; `Alacak` stays 0 and `indirim`
    // is 0 because the table had no discount.
    EXPECT_EQ(f.account_lines(),
              QStringList{"2|12:30:00|13.12.2026|Salon|Salon|Kasa|12|Pos Ödeme|KREDI KARTI|120.5|0|Ali|Salon|0"});
    EXPECT_EQ(f.texts("SELECT * FROM Q_bugs",
                      {"sebep", "URUN_ADI", "ADET", "deta", "masa", "Garson", "adisyon", "total", "username"}),
              QStringList{"HESAP ODEME|P.O.S.: Salon MasaNo:5||Toplam:120.5|5|Ali|12|120.5|Kasa 1"});
    EXPECT_EQ(f.bill_record(), QStringList{"2|0|0|KREDI KARTI|13.12.2026|12:30:00|Kasa 1|Ali||120.5|0|0|Salon|5"});
    EXPECT_EQ(f.movements({"HESADI",    "Saat",       "adsno", "Islem", "tarih",    "StokKodu", "StokAdi",
                           "Grup",      "department", "Olcu",  "Birim", "BIRIMMIK", "Adet",     "Giren",
                           "Cikan",     "Fiyat",      "Tutar", "Kdv",   "hesgrup",  "HESNO",    "urun",
                           "hall_name", "Maliyet",    "Vade",  "ack"}),
              QStringList{"Günlük Müsteri|12:30:00|12|Satış|13.12.2026|K01|Adana Kebap|Izgara|Mutfak|0|0|0|1|0|1|"
                          "120.5|120.5|10|Kasa|Salon|1|Salon|40|0|Ayşe"});

    const Row row = f.table_row("5");
    // The table row is reset rather than deleted in this hall: number columns read back as "0" and
    // text columns as empty.
    for (const char* column : {"on_odeme", "harici_kuv_tut", "kuv_tut", "servtotal", "ma_baslik", "manser", "manindyuz",
                               "servpercent", "adisyaz", "pax", "Adsno", "indpercent", "subtotal", "indtotal", "total"})
        EXPECT_EQ(row.text(column), "0") << column;
    for (const char* column : {"gelissaat", "waiter", "waipwd", "HESADI"})
        EXPECT_EQ(row.text(column), "") << column;
    EXPECT_EQ(f.left_of_table(), kEmptied);
    EXPECT_EQ(f.line_count("6"), 1) << "another table keeps its lines";
    // One row is left in each of these side tables, and that row is table 6's, since table 5's
    // were checked above.
    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_master_delete"), 1);
    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_disc_mdy"), 1);
    EXPECT_EQ(f.table_text("6", "waiter"), "Veli");
    EXPECT_TRUE(f.t().selection.table.isEmpty());
    EXPECT_GE(f.tt.ui.grid_refreshes, 1);
}

// Only an account name that matches a customer exactly gets that customer's posting, with debit
// and credit both 120.5, next to the hall's cash line. A walk-in name, a name no longer in
// `Q_Customer`, or a name that differs only in case all fall back to `Günlük Müsteri` / `Kasa` /
// hall.
TEST(BillClosing, AccountOfTheGuest)
{
    struct Case {
        const char* name;
        const char* account;
        QStringList lines; // HESNO|HESADI|Grup|Borc|Alacak
        const char* stock; // HESADI|hesgrup|HESNO of the movements
    };
    const Case cases[] = {
        {"customer",
         "Yılmaz Tekstil",
         {"0532|Yılmaz Tekstil|MUSTERI|120.5|120.5", "Salon|Salon|Kasa|120.5|120.5"},
         "Yılmaz Tekstil|MUSTERI|0532"},
        {"walk-in by name", "Günlük Müsteri", {"Salon|Salon|Kasa|120.5|0"}, "Günlük Müsteri|Kasa|Salon"},
        {"customer no longer there", "Eski Cari", {"Salon|Salon|Kasa|120.5|0"}, "Günlük Müsteri|Kasa|Salon"},
        {"name differing in case only", "YILMAZ TEKSTIL", {"Salon|Salon|Kasa|120.5|0"}, "Günlük Müsteri|Kasa|Salon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Closing f({}, {{"HESADI", c.account}});
        // The `Günlük Müsteri` customer with `HESNO` 100 is inserted, but the fallback movements
        // still carry the hall name as `HESNO`, not 100.
        f.insert("Q_Customer", {{"HESNO", "0532"}, {"HESADI", "Yılmaz Tekstil"}, {"Grup", "MUSTERI"}});
        f.insert("Q_Customer", {{"HESNO", "100"}, {"HESADI", "Günlük Müsteri"}, {"Grup", "Kasa"}});
        f.kebap();

        EXPECT_TRUE(f.close());

        EXPECT_EQ(
            f.texts("SELECT * FROM Q_Customer_details ORDER BY CD_ID", {"HESNO", "HESADI", "Grup", "Borc", "Alacak"}),
            c.lines);
        EXPECT_EQ(f.movements({"HESADI", "hesgrup", "HESNO"}), QStringList{c.stock});
        EXPECT_EQ(f.cash_lines().size(), 1);
        // Even when postings fall back, the bill record's `cari` keeps the table's account name
        // unchanged.
        EXPECT_EQ(f.bill_record()[0].section('|', 8, 8), c.account) << "the bill record keeps the table's account";
    }
}

// The account line's `HESNO` keeps the first 19 characters of the hall name, and the movements'
// `HESNO` the first 20. Characters are counted, not bytes: "Ü" counts as one. Name and hall
// columns keep the full name.
TEST(BillClosing, LongHallNamesInTheAccountNumbers)
{
    struct Case {
        QString hall;
        QString account_number; // cash account line
        QString stock_number;   // stock movements
    };
    const Case cases[] = {
        {"Teras Bahçe Salonu A", "Teras Bahçe Salonu ", "Teras Bahçe Salonu A"},
        {"Teras Bahçe Salonu Üst Kat", "Teras Bahçe Salonu ", "Teras Bahçe Salonu Ü"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hall.toStdString());
        Closing f({}, {}, c.hall);
        f.kebap();
        EXPECT_TRUE(f.close());
        EXPECT_EQ(f.texts("SELECT * FROM Q_Customer_details", {"HESNO", "HESADI", "Salon"}),
                  QStringList{c.account_number + '|' + c.hall + '|' + c.hall});
        EXPECT_EQ(f.movements({"HESNO", "hall_name"}), QStringList{c.stock_number + '|' + c.hall});
        EXPECT_EQ(f.cash_lines()[0].section('|', 6, 6), c.hall);
    }
}

// Each ingredient leaves a sale scaled by the line quantity 2. For `S01`, Cikan 0.15×2 = 0.3 and
// Tutar 60×2 = 120. Its waste row stays unscaled (0.01 and 4). `S02` has `firemik` 0, so it leaves
// no waste row. `Tuz` has no item row, so Grup and Birim are empty, and with no `Tutar` its price
// is 0.
TEST(BillClosing, RecipeIngredientsAndTheirWaste)
{
    Closing f;
    f.kebap(2, 241);
    f.insert("Q_ITEMS", {{"KODU", "S01"}, {"ADI", "Kıyma"}, {"GRUP", "Stok"}, {"BIRIMAGR", 1000}});
    f.insert("Q_ITEMS", {{"KODU", "S02"}, {"ADI", "Lavaş"}, {"GRUP", "Ekmek"}});
    const QString recipe = "Q_ITEMS_DETAY";
    f.insert(recipe, {{"ReceteKodu", "K01"},
                      {"StokKodu", "S02"},
                      {"StokAdi", "Lavaş"},
                      {"Miktar", 1},
                      {"Tutar", 3},
                      {"AMBMIKTAR", "adet"},
                      {"firemik", 0},
                      {"firetut", 0}});
    f.insert(recipe, {{"ReceteKodu", "K01"},
                      {"StokKodu", "S01"},
                      {"StokAdi", "Kıyma"},
                      {"Miktar", 0.15},
                      {"Tutar", 60},
                      {"AMBMIKTAR", "kg"},
                      {"firemik", 0.01},
                      {"firetut", 4}});
    f.insert(recipe,
             {{"ReceteKodu", "K01"}, {"StokKodu", "S03"}, {"StokAdi", "Tuz"}, {"Miktar", 0.002}, {"AMBMIKTAR", "kg"}});
    // A recipe for another item code, which must not add movements for `K01`.
    f.insert(recipe, {{"ReceteKodu", "X99"}, {"StokKodu", "S01"}, {"StokAdi", "Kıyma"}, {"Miktar", 9}});

    EXPECT_TRUE(f.close());

    // Ingredient rows come out as `S01`, `S02`, `S03` although `S02` was inserted first. Each
    // waste row follows its ingredient. Only the sale row carries `urun` 1, the VAT and the line
    // waiter. An ingredient's `Maliyet` is its per-unit `Tutar`.
    EXPECT_EQ(f.movements({"Islem", "StokKodu", "StokAdi", "Grup", "Olcu", "Birim", "BIRIMMIK", "Adet", "Giren",
                           "Cikan", "Fiyat", "Tutar", "Kdv", "urun", "Maliyet", "ack", "department", "HESNO"}),
              (QStringList{"Satış|K01|Adana Kebap|Izgara|0|0|0|2|0|2|120.5|241|10|1|40|Ayşe|Mutfak|Salon",
                           "Satış|S01|Kıyma|Stok|kg|1000|0.15|2|0|0.3|60|120|0|0|60||Mutfak|Salon",
                           "Zayi|S01|Kıyma|Stok|kg|1000|0.01|0.01|0|0.01|4|4|0|0|4||Mutfak|Salon",
                           "Satış|S02|Lavaş|Ekmek|adet||1|2|0|2|3|6|0|0|3||Mutfak|Salon",
                           "Satış|S03|Tuz||kg||0.002|2|0|0.004|0|0|0|0|0||Mutfak|Salon"}));
}

// The items and recipes of all the lines are read at once; every line still
// leaves its own movements, in line order: an item without a recipe only its
// sale, an item on two lines its recipe twice, a code written in another case
// the item the server finds for it, an item gone from the menu its sale under
// the line's code and name.
TEST(BillClosing, EveryLineLeavesItsOwnMovements)
{
    Closing f;
    f.insert("Q_ITEMS", {{"KODU", "K02"}, {"ADI", "Ayran"}, {"GRUP", "Icecek"}, {"SFIYAT", 5}, {"KDV", 1}});
    f.insert("Q_ITEMS", {{"KODU", "S01"}, {"ADI", "Kıyma"}, {"GRUP", "Stok"}, {"BIRIMAGR", 1000}});
    f.insert("Q_ITEMS_DETAY", {{"ReceteKodu", "K01"},
                               {"StokKodu", "S01"},
                               {"StokAdi", "Kıyma"},
                               {"Miktar", 0.15},
                               {"Tutar", 60},
                               {"AMBMIKTAR", "kg"},
                               {"firemik", 0.01},
                               {"firetut", 4}});
    const struct {
        const char* code;
        const char* name;
        double quantity;
    } lines[] = {{"K01", "Adana Kebap", 2},
                 {"K02", "Ayran", 1},
                 {"K01", "Adana Kebap", 1},
                 {"X00", "Eski Tatlı", 1},
                 {"k01 ", "Adana", 3}};
    // Each line's total is its quantity × 10. The sale movement's `Tutar` takes that total, while
    // `Fiyat` is the item's `SFIYAT`, or 0 for `X00`, which has no item.
    for (const auto& line : lines)
        f.add_line("5", line.name, line.quantity, line.quantity * 10, {{"ReceteKodu", line.code}});

    EXPECT_TRUE(f.close());

    // The "k01 " line with quantity 3 is posted as `K01` "Adana Kebap", the item's name, not the
    // line's "Adana". Its ingredient scales to 0.15×3 = 0.45 and 60×3 = 180.
    EXPECT_EQ(f.movements({"Islem", "StokKodu", "StokAdi", "Grup", "Birim", "Adet", "Cikan", "Fiyat", "Tutar", "urun"}),
              (QStringList{"Satış|K01|Adana Kebap|Izgara|0|2|2|120.5|20|1", "Satış|S01|Kıyma|Stok|1000|2|0.3|60|120|0",
                           "Zayi|S01|Kıyma|Stok|1000|0.01|0.01|4|4|0", "Satış|K02|Ayran|Icecek|0|1|1|5|10|1",
                           "Satış|K01|Adana Kebap|Izgara|0|1|1|120.5|10|1", "Satış|S01|Kıyma|Stok|1000|1|0.15|60|60|0",
                           "Zayi|S01|Kıyma|Stok|1000|0.01|0.01|4|4|0", "Satış|X00|Eski Tatlı||0|1|1|0|10|1",
                           "Satış|K01|Adana Kebap|Izgara|0|3|3|120.5|30|1", "Satış|S01|Kıyma|Stok|1000|3|0.45|60|180|0",
                           "Zayi|S01|Kıyma|Stok|1000|0.01|0.01|4|4|0"}));
}

// With `indpercent` 10, the sale's Tutar becomes 50 − 10% = 45. The ingredient (60) and waste (4)
// amounts are not reduced, but every movement carries −10 in `Vade`. Cash, account and bill record
// take `subtotal` 45 and `indtotal` 5.
TEST(BillClosing, TableDiscountOnEveryMovement)
{
    Closing f({}, {{"indpercent", 10}, {"indtotal", 5}, {"total", 50}, {"subtotal", 45}});
    f.kebap(1, 50);
    f.insert("Q_ITEMS_DETAY", {{"ReceteKodu", "K01"},
                               {"StokKodu", "S01"},
                               {"StokAdi", "Kıyma"},
                               {"Miktar", 0.15},
                               {"Tutar", 60},
                               {"firemik", 0.01},
                               {"firetut", 4}});

    EXPECT_TRUE(f.close());

    EXPECT_EQ(f.movements({"Islem", "Tutar", "Vade"}), (QStringList{"Satış|45|-10", "Satış|60|-10", "Zayi|4|-10"}));
    EXPECT_EQ(f.cash_lines()[0].section('|', 5, 5), "45");
    EXPECT_EQ(f.account_lines()[0].section('|', 13, 13), "5") << "the discount amount";
    EXPECT_EQ(f.bill_record()[0].section('|', 9, 10), "45|5");
}

TEST(BillClosing, ServiceOnTheBillRecord)
{
    struct Case {
        const char* name;
        QVariantMap table;
        const char* servis;
    };
    // A manual amount (`manser`) replaces the percentage when both are set: 10% plus 5 gives 5.
    // The percentage alone is taken of the lines, 10% of 120.5 = 12.05.
    const Case cases[] = {
        {"percentage and manual amount", {{"servpercent", 10}, {"manser", 5}}, "5"},
        {"percentage of the lines", {{"servpercent", 10}}, "12.05"},
        {"manual amount", {{"manser", 7.5}}, "7.5"},
        {"none", {}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Closing f({}, c.table);
        f.kebap();
        EXPECT_TRUE(f.close());
        EXPECT_EQ(f.bill_record()[0].section('|', 11, 11), c.servis);
    }
}

TEST(BillClosing, AdvancePaymentHallsPostTheBalance)
{
    struct Case {
        const char* name;
        int onodeme;
        double deposit;
        const char* paid;
    };
    // With advance payments on, a deposit of 20 leaves 100.5 of 120.5 on the cash and account
    // lines. A hall without them posts the full 120.5 whatever the table's deposit. In every case
    // the bill record keeps 120.5.
    const Case cases[] = {
        {"deposit of 20", 1, 20, "100.5"},
        {"no deposit", 1, 0, "0"},
        {"hall without advance payments", 0, 20, "120.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Closing f({{"onodeme", c.onodeme}}, {{"on_odeme", c.deposit}});
        f.kebap();
        EXPECT_TRUE(f.close());
        EXPECT_EQ(f.cash_lines()[0].section('|', 5, 5), c.paid);
        EXPECT_EQ(f.account_lines()[0].section('|', 9, 10), QString(c.paid) + "|0");
        EXPECT_EQ(f.bill_record()[0].section('|', 9, 9), "120.5") << "the bill record keeps the amount due";
    }
}

TEST(BillClosing, HallThatRemovesClosedTables)
{
    // With `masaac` set, closing deletes table 5's row instead of resetting it, and table 6's row
    // stays.
    Closing f({{"masaac", 1}});
    f.kebap();
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(f.table_row("5").empty());
    EXPECT_FALSE(f.table_row("6").empty());
    EXPECT_EQ(f.left_of_table(), kEmptied);
}

TEST(BillClosing, ReceiptAndSlipWhereTheHallPrintsThem)
{
    // `hesapkapanis` decides whether the closing prints the receipt and the slip. With 0, neither
    // file is written.
    for (const int hesapkapanis : {1, 0}) {
        SCOPED_TRACE(hesapkapanis);
        Closing f({{"hesapkapanis", hesapkapanis}});
        f.kebap();
        EXPECT_TRUE(f.close("NAKIT"));
        const QByteArray receipt = f.printed("bill");
        const QByteArray slip = f.printed("slip");
        if (!hesapkapanis) {
            EXPECT_TRUE(receipt.isEmpty());
            EXPECT_TRUE(slip.isEmpty());
            continue;
        }
        // Printed from the bill before it was emptied.
        EXPECT_TRUE(receipt.contains("Adana Kebap            1            120.50\r\n")) << receipt.toStdString();
        EXPECT_TRUE(receipt.contains("   GENEL   TOPLAM  :             120.50\r\n"));
        EXPECT_TRUE(receipt.contains("Odeme Tipi:...NAKIT\r\n"));
        EXPECT_EQ(slip, QByteArray("\r\n\r\n\r\nOdeme:...NAKIT\r\nKapanis Saati: 12:30:00\r\n\x1B"
                                   "e5\r\n\x1B\r\n"));
    }
}

// The closing's own receipt that does not reach its printer ends the closing before
// anything is posted, so it can be tried again; a fiscal slip that does not print is
// logged and named and the closing goes on. Neither is kept to stop a later print.
TEST(BillClosing, APrinterThatFailsTheClosingStopsOnlyWhatItsReceiptGuards)
{
    const struct {
        const char* what;
        QVariantMap hall;
        bool posted;
        QString notice;
    } cases[] = {
        {"receipt printer gone", {{"hesapkapanis", 1}, {"which_port", "GONE"}}, false, "GONE yazıcısı yazdırmadı."},
        {"slip printer gone", {{"hesapkapanis", 1}, {"which_portad", "GONE"}}, true, "GONE yazıcısı yazdırmadı."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // `which_port` names the receipt's printer and `which_portad` the slip's. Naming a port
        // with no printer makes that print fail.
        Closing f(c.hall);
        f.kebap();
        // `handle` runs the closing and returns false here exactly when the receipt failure
        // stopped it. Either failure must add its notice naming the port exactly once.
        EXPECT_EQ(f.t().handle([&] { f.close(); }), c.posted);
        EXPECT_EQ(f.cash_lines().size(), c.posted ? 1 : 0);
        EXPECT_EQ(f.left_of_table() == kEmptied, c.posted);
        EXPECT_EQ(f.tt.ui.notices.sentences().filter(c.notice).size(), 1)
            << f.tt.ui.notices.sentences().join('|').toStdString();

        if (!c.posted) { // tried again once the printer is back
            // Pointing the receipt port back to a working printer lets the same table close
            // normally, since nothing was posted or emptied the first time.
            f.sql("UPDATE Q_Admin SET which_port = 'BILL'");
            EXPECT_TRUE(f.t().handle([&] { f.close(); }));
            EXPECT_FALSE(f.printed("bill").isEmpty());
            EXPECT_EQ(f.left_of_table(), kEmptied);
        }
    }
}

TEST(BillClosing, UnnumberedBillGetsANumber)
{
    // With and without the closing receipt: the receipt, the cash-desk line, the
    // bill record and the stock movements all carry the one number issued.
    for (const int hesapkapanis : {0, 1}) {
        SCOPED_TRACE(hesapkapanis);
        // `Adsno` 0 marks the table as unnumbered. `adisyonyaz` is switched on in both runs.
        Closing f({{"hesapkapanis", hesapkapanis}, {"adisyonyaz", 1}}, {{"Adsno", 0}});
        f.insert("Q_adisyon", {{"adisyon", 40}}); // another table's printed bill
        f.kebap();

        EXPECT_TRUE(f.close());

        EXPECT_EQ(f.cash_lines()[0].section('|', 3, 3), "41.Adisyon");
        EXPECT_EQ(f.bill_record("41"), QStringList{"2|0|0|NAKIT|13.12.2026|12:30:00|Kasa 1|Ali||120.5|0|0|Salon|5"});
        EXPECT_EQ(f.movements({"adsno"}), QStringList{"41"});
        // Three records: bill 12 from the constructor, 40 added above, and the newly issued 41.
        EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_adisyon"), 3);
        if (hesapkapanis) {
            EXPECT_TRUE(f.printed("bill").contains("Adisyon Nosu :  41\r\n")) << f.printed("bill").toStdString();
        }
    }
}

TEST(BillClosing, FailingMidwayPostsNothing)
{
    struct Case {
        const char* name;
        const char* dropped;
        QVariantMap table;
    };
    const Case cases[] = {
        {"journal missing", "Q_bugs", {}},
        {"last delete fails", "Q_Mars", {}},
        {"unnumbered bill", "Q_Mars", {{"Adsno", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Closing f({}, c.table);
        f.kebap();
        f.insert("Q_ITEMS_DETAY", {{"ReceteKodu", "K01"},
                                   {"StokKodu", "S01"},
                                   {"StokAdi", "Kıyma"},
                                   {"Miktar", 0.15},
                                   {"Tutar", 60},
                                   {"firemik", 0.01},
                                   {"firetut", 4}});
        // Dropping one table makes a step of the closing fail. `Q_bugs` fails while posting, and
        // `Q_Mars` at the last delete, after everything else has been written. The third case adds
        // the issuing of a number.
        f.sql(QString("DROP TABLE %1").arg(c.dropped));
        const QStringList before = f.snapshot({c.dropped});

        EXPECT_THROW(f.close(), Error);

        // The database must read the same as before the attempt: postings, movements, deletes and
        // any issued number are all undone.
        EXPECT_EQ(f.snapshot({c.dropped}), before);
    }
}

TEST(BillClosing, ClosedMeanwhileIsNotPostedAgain)
{
    Closing f({{"hesapkapanis", 1}});
    f.kebap();
    f.select("5");

    // Another terminal closes the same table first.
    const std::unique_ptr<Database> connection = f.tt.database.connect();
    ScriptedUi other_ui;
    StationConfig station = TestTerminal::default_station();
    station.gar = "Kasa 2";
    Terminal other(*connection, station, BillingFixture::printer_settings(f.printers), f.tt.clock, other_ui,
                   ErrorLog(f.tt.database.path("other.error.log"), f.tt.clock));
    other.selection.hall = BillingFixture::kHall;
    other.selection.table = "5";
    ASSERT_TRUE(close_bill(other, "NAKIT"));
    const QStringList after_first = f.snapshot();
    // The other terminal already printed to the shared receipt file, so removing it lets the last
    // check see only what this terminal printed.
    QFile::remove(f.printers.filePath("bill.prn"));

    // The table no longer holds an open bill, so this closing posts nothing. It still clears the
    // selection and prints no receipt.
    EXPECT_FALSE(close_bill(f.t(), "NAKIT"));

    EXPECT_EQ(f.snapshot(), after_first);
    EXPECT_EQ(f.cash_lines().size(), 1);
    EXPECT_TRUE(f.t().selection.table.isEmpty());
    EXPECT_TRUE(f.printed("bill").isEmpty()) << "no receipt for a bill already closed";
}

TEST(BillClosing, TableWithoutLinesClosesOnceWithoutStockMovements)
{
    // No lines, but 3 guests with a cover charge of 15. The bill is posted for 15 under number 13
    // (one above 12) and leaves no stock movement.
    Closing f({}, {{"Adsno", 0}, {"pax", 3}, {"kuv_tut", 15}, {"total", 0}, {"subtotal", 0}});

    EXPECT_TRUE(f.close("NAKIT")) << "covers only";
    // After the first closing the row is reset, so a second closing finds no bill and returns
    // false.
    EXPECT_FALSE(f.close("NAKIT")) << "the table row no longer holds the bill";

    const QStringList cash = f.cash_lines();
    ASSERT_EQ(cash.size(), 1);
    EXPECT_TRUE(cash.first().endsWith("|NAKIT|15|Salon|13")) << cash.first().toStdString();
    EXPECT_EQ(f.bill_record("13"), QStringList{"3|15|0|NAKIT|13.12.2026|12:30:00|Kasa 1|Ali||15|0|0|Salon|5"});
    EXPECT_EQ(f.count("SELECT COUNT(*) AS n FROM Q_Items_mov"), 0);
    EXPECT_EQ(f.table_text("5", "pax"), "0");
    EXPECT_EQ(f.left_of_table(), kEmptied);
}

TEST(BillClosing, PaymentScreenOffersTheTerminalsPaymentTypes)
{
    Closing f;
    int order = 0;
    // `SIRA` runs 10, 9, 8, 7, 6 in this order, so `NAKIT` has 10 and `YEMEK CEKI` has 6.
    for (const auto& [type, pos] :
         {std::pair{"NAKIT", "1"}, {"KREDI", "1"}, {"HAVALE", "0"}, {"OTEL_KREDI", "1"}, {"YEMEK CEKI", "1"}})
        f.insert("Q_odemetipi", {{"odemetipi", type}, {"POS", pos}, {"SIRA", 10 - order++}});
    QStringList offered;
    for (const Row& row : payment_types(f.db()))
        offered << row.text("odemetipi");
    // Only these two of the five types are offered, in ascending `SIRA` (6 before 10). The others
    // are left out, including two with `POS` 1.
    EXPECT_EQ(offered, (QStringList{"YEMEK CEKI", "NAKIT"}));
}

TEST(BillClosing, HspAsksThePasswordWhereTheHallClosesOnTheTerminal)
{
    // A table with nothing due: no waiter, bill number, guests, totals or arrival time.
    const QVariantMap free_table = {{"waiter", ""}, {"Adsno", 0},    {"pax", 0},
                                    {"total", 0},   {"subtotal", 0}, {"gelissaat", ""}};
    struct Case {
        const char* name;
        int quilhesapkapat;
        bool lines;
        std::optional<QString> answer; // nothing: cancelled
        std::vector<PromptMode> prompts;
        bool shown;
        QVariantMap table;
    };
    const auto asked = std::vector<PromptMode>{PromptMode::CloseBill};
    // The password prompt appears only when the hall closes at the terminal and the table has
    // something due, lines or not. The payment screen opens only for a password other than a
    // cancel or "0". A free table neither asks nor opens it.
    const Case cases[] = {
        {"password given", 1, true, "9999", asked, true, {}},
        {"password cancelled", 1, true, std::nullopt, asked, false, {}},
        {"password 0 reads as a refusal", 1, true, "0", asked, false, {}},
        {"hall closes at the cash desk", 0, true, "9999", {}, false, {}},
        {"amount due without lines", 1, false, "9999", asked, true, {}},
        {"free table", 1, false, "9999", {}, false, free_table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Closing f({}, c.table);
        f.sql("UPDATE Q_Admin SET quilhesapkapat = ?", {c.quilhesapkapat});
        if (c.lines)
            f.kebap();
        f.select("5");
        f.tt.ui.prompt_answers = {c.answer};
        pay_bill(f.t());
        EXPECT_EQ(f.tt.ui.prompts, c.prompts);
        EXPECT_EQ(f.tt.ui.screens, c.shown ? std::vector<Screen>{Screen::hizlihesap_frm} : std::vector<Screen>{});
    }
}

} // namespace
