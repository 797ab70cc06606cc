// The optional and variable parts of the bills: item columns, customer and
// address lines, the totals that come and go, currencies, deposit, and the line
// counter of the sheet printers.
#include "bill_fixture.h"

#include "bill_printing/bill_layouts.h"
#include "core/error.h"
#include "terminal/hall_settings.h"

using namespace quil;
using namespace quil::test;

namespace {

// Each part test edits the table or hall row and then calls job, which reloads the table so the
// edit reaches the bill.
class BillParts : public BillTest {
protected:
    PrintJob job(int model)
    {
        select_table();
        return bill_job(t(), bill_layout(model), HallSettings::load(t()));
    }
    // The lines between two lines of the job (both excluded).
    static QStringList between(const QStringList& lines, const QString& from, const QString& to)
    {
        const qsizetype start = lines.indexOf(from);
        // Searching for `to` only after `from` skips an earlier equal line: {A, x, y, B} between A
        // and B gives {x, y}. A missing `from` gives -1, the search then starts at 0, and the
        // expectations report it.
        const qsizetype end = lines.indexOf(to, start + 1);
        EXPECT_GE(start, 0) << from.toStdString();
        EXPECT_GT(end, start) << to.toStdString();
        return lines.mid(start + 1, end - start - 1);
    }
    // Column headings are 48 wide on model 6, 35 on the sheet models 2 and 4, and 40 on the rest.
    static QString heading_of(int model) { return model == 6 ? H48 : (model == 2 || model == 4) ? H35 : H40; }
    static QString rule_of(int model)
    {
        // Models 3 and 5 pair the 40 heading with a 40 rule, while 1, 7 and 8 put the 42 rule
        // under it.
        switch (model) {
        case 3:
        case 5:
            return S40;
        case 6:
            return S48;
        case 2:
        case 4:
            return S35;
        default:
            return S42;
        }
    }
    static QString grand_total_mode(int model)
    {
        // The print mode that opens the GENEL TOPLAM line.
        return esc({0x1B, 0x21, model == 6 ? 0x18 : (model == 2 || model == 4) ? 0x11 : 0x14});
    }
};

TEST_F(BillParts, ATableWithoutLinesHasTheHeadingThenTheRulesThenTheTotals)
{
    // Sheet models 2 and 4 are left out here, since blanks fill their sheet before the totals.
    for (int model : {1, 3, 5, 6, 7, 8}) {
        SCOPED_TRACE(model);
        const PrintJob lines = job(model);
        const qsizetype heading = lines.indexOf(heading_of(model));
        ASSERT_GE(heading, 0);
        // With no items and no adjustment lines, the two rules meet directly and the grand total
        // follows.
        EXPECT_EQ(lines.mid(heading + 1, 3), (QStringList{rule_of(model), rule_of(model), grand_total_mode(model)}));
    }
    // Sheets: no items, so the counter stays at 6 and empty lines fill the sheet.
    const PrintJob sheet2 = job(2);
    // Five fixed blanks after the heading plus 25 - 6 = 19 to fill the sheet make 24.
    EXPECT_EQ(between(sheet2, H35, "  Toplam        :  " + sp(10) + "0.00"), QStringList(5 + 25 - 6, QString()));
    const PrintJob sheet4 = job(4);
    // Model 4 fills up to 21: 21 - 6 = 15 blanks after its rule.
    EXPECT_EQ(between(sheet4, S35, grand_total_mode(4)), QStringList(21 - 6, QString()));
}

TEST_F(BillParts, ItemLinesCutTheNameAndAlignQuantityAndAmount)
{
    struct Case {
        int model;
        QString name;
        double quantity;
        double amount;
        QString line;
    };
    // On model 1 the name is cut to 20 and padded to 21, the quantity right-aligned in 3 and the
    // amount in 18: Pide with 12.5 gives 21 + 4 + 18 = 43 characters, one more than usual. Amounts
    // of a thousand and over get a comma.
    const Case cases[] = {
        {1, "Karışık Izgara Tabağı Büyük", 2, 450, "Karisik Izgara Tabag " + sp(2) + "2" + sp(12) + "450.00"},
        // a longer quantity pushes the amount right; nothing is cut
        {1, "Pide", 12.5, 1250, "Pide" + sp(17) + "12.5" + sp(10) + "1,250.00"},
        {3, "Lahmacun", 3, 90, "Lahmacun" + sp(13) + sp(2) + "3" + sp(11) + "90.00"},
        {4, "Çay", 3, 45, "Cay" + sp(16) + " " + sp(3) + "3" + sp(5) + "45.00"},
        {2, "Adana Kebap Acılı Porsiyon", 1, 12345.5,
         QString("Adana Kebap Acili P") + " " + sp(3) + "1" + " 12,345.50"},
        {6, "Mercimek Çorbası", 1, 60, "Mercimek Corbasi" + sp(10) + sp(2) + "1" + sp(13) + "60.00"},
        {8, "%50 İndirimli Tatlı", 2, 80, "%50 Indirimli Tatli " + sp(2) + "2" + sp(13) + "80.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        sql("DELETE FROM Q_master_detay");
        add_item(c.name, c.quantity, c.amount);
        const PrintJob lines = job(c.model);
        const qsizetype heading = lines.indexOf(heading_of(c.model));
        ASSERT_GE(heading, 0);
        // Model 2 puts five blank lines between heading and first item; the others only a rule.
        const qsizetype first_item = heading + (c.model == 2 ? 6 : 2);
        EXPECT_EQ(lines.value(first_item), c.line);
    }
}

TEST_F(BillParts, ItemAmountsOfOneNameAreSummed)
{
    // Two rows named Ayran become one line: quantity 1 + 2 = 3, amount 15 + 30 = 45.00.
    add_item("Ayran", 1, 15);
    add_item("Ayran", 2, 30);
    const PrintJob lines = job(1);
    EXPECT_EQ(lines.mid(lines.indexOf(H40) + 2, 2),
              (QStringList{"Ayran" + sp(16) + sp(2) + "3" + sp(13) + "45.00", S42}));
}

TEST_F(BillParts, CustomerLinesDependOnTheFormAndTheHallSetting)
{
    struct Case {
        int model;
        bool cariadres;
        QString address;
        QStringList after_name; // lines between the name and the heading
    };
    // 100 characters: three 33-character runs and one more, so model 1 prints four pieces, the
    // last just d.
    const QString a100 = QString(33, 'a') + QString(33, 'b') + QString(33, 'c') + "d";
    QString a250;
    // Runs of 33 of a, b, c and onward, cut to 250: seven full pieces and one of 19, all eight
    // printed on model 7.
    for (char c = 'a'; a250.size() < 250; ++c)
        a250 += QString(33, QChar(c));
    a250.truncate(250);
    QStringList pieces250;
    for (int i = 0; i < 8; ++i)
        pieces250 << "+ " + a250.mid(i * 33, 33);
    // With cariadres off only the name prints; with it on, an empty address still gives the phone
    // line. The Çarşı address is 11 + 59 = 70 characters, split 33, 33 and 4.
    const Case cases[] = {
        {1, false, a100, {}},
        {1, true, "", {"Adres: 0532 111"}},
        {1,
         true,
         "Çarşı Cad. " + QString(59, 'x'),
         {"Adres: 0532 111", "+ Carsi Cad. " + QString(22, 'x'), "+ " + QString(33, 'x'), "+ xxxx"}},
        {1,
         true,
         a100,
         {"Adres: 0532 111", "+ " + QString(33, 'a'), "+ " + QString(33, 'b'), "+ " + QString(33, 'c'), "+ d"}},
        {7, true, a250, QStringList{"Adres: 0532 111"} + pieces250},
        {2, true, a100, {}},
        {4, true, a100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.address.size());
        sql("DELETE FROM Q_Customer");
        add_customer("Öz Kardeşler", "0532 111", c.address);
        hall("cariadres", c.cariadres ? 1 : 0);
        // The name is folded to ASCII on paper, so the search uses the folded form.
        EXPECT_EQ(between(job(c.model), "Cari Hesap: Oz Kardesler", heading_of(c.model)), c.after_name);
    }
}

TEST_F(BillParts, OnlyTheExactCustomerNameIsFound)
{
    add_customer("Ali'nin Şirketi", "1", "");
    // A different case, trailing blanks or another name each leave the customer out.
    for (const QString& name : {QString("ali'nin şirketi"), QString("Ali'nin Şirketi  "), QString("Veli")}) {
        t().selection.customer = name;
        const PrintJob lines = job(1);
        EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("Cari"); }))
            << name.toStdString();
    }
    t().selection.customer = "Ali'nin Şirketi";
    EXPECT_TRUE(job(1).contains("Cari Hesap: Ali'nin Sirketi"));
}

TEST_F(BillParts, SubtotalLineOnlyWhenTotalDiffersFromSubtotal)
{
    // Across all models, equal total and subtotal hide Ara Toplam; model 2 prints its Toplam line
    // either way and model 4 prints none.
    for (int model = 1; model <= 8; ++model) {
        SCOPED_TRACE(model);
        const auto subtotal_lines = [&] {
            QStringList found;
            for (const QString& line : job(model))
                if (line.startsWith("  Ara Toplam") || line.startsWith("  Toplam"))
                    found << line.section(':', 0, 0);
            return found;
        };
        table("total", 100);
        table("subtotal", 100);
        EXPECT_EQ(subtotal_lines(), model == 2 ? QStringList{"  Toplam        "} : QStringList{}) << "equal";
        table("subtotal", 110);
        const QStringList expected = model == 2   ? QStringList{"  Toplam        "}
                                     : model == 4 ? QStringList{}
                                                  : QStringList{"  Ara Toplam     "};
        EXPECT_EQ(subtotal_lines(), expected) << "different";
    }
}

TEST_F(BillParts, CurrencyLinesFollowTodaysRates)
{
    hall("DVZ", 1);
    table("subtotal", 200);
    const QString grand = "   GENEL   TOPLAM  : " + sp(12) + "200.00";
    const QString close = esc({0x1B, 0x21, 0x0E});
    EXPECT_EQ(between(job(1), grand, Thanks13), QStringList{close}) << "no rates today";

    // Only rates dated today count: this earlier Usd 32 is ignored, and 200 / 40 = 5 prints as 5,
    // right-aligned in 22.
    add_rate("Usd", 32, "12.12.2026");
    add_rate("Usd", 40);
    EXPECT_EQ(between(job(1), grand, Thanks13), (QStringList{close, "  Usd       :  " + sp(21) + "5"}));
    // the rate itself on model 3, each line followed by a rule
    EXPECT_EQ(between(job(3), " GENEL   TOPLAM  :     200.00", Thanks13),
              (QStringList{esc({0x1B, 0x21, 0x0A}), "  Usd       :  " + sp(20) + "40", S42}));

    hall("DVZ", 0);
    EXPECT_EQ(between(job(1), grand, Thanks13), QStringList{close}) << "hall without currencies";
}

TEST_F(BillParts, DepositAndBalanceWhenTheHallTakesDeposits)
{
    hall("onodeme", 1);
    table("subtotal", 200);
    table("total", 200);
    const QString grand = "   GENEL   TOPLAM  : " + sp(12) + "200.00";
    const QString close = esc({0x1B, 0x21, 0x0E});
    EXPECT_EQ(between(job(1), grand, Thanks13), QStringList{close}) << "no deposit";

    // Balance 200 - 150 = 50.00, right-aligned in 18 like the deposit, between mode 0x14 and the
    // 0x0E close.
    table("on_odeme", 150);
    EXPECT_EQ(between(job(1), grand, Thanks13),
              (QStringList{close, esc({0x1B, 0x21, 0x14}), "   KAPORA  : " + sp(12) + "150.00",
                           "   BAKIYE  : " + sp(13) + "50.00", close}));

    hall("onodeme", 0);
    EXPECT_EQ(between(job(1), grand, Thanks13), QStringList{close}) << "hall without deposits";
}

TEST_F(BillParts, VatGroupLinesWhenTheHallAsksForThem)
{
    hall("malifis", 1);
    sql("INSERT INTO Q_ITEMS (KODU, ADI, KDV) VALUES ('A', 'Ayran', 8), ('R', 'Raki', 18)");
    add_item("Ayran", 2, 30, "A");
    add_item("Ayran", 1, 15, "A");
    // Given no yaz value, unlike the add_item rows.
    sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteKodu, ReceteAdi, adet, total, fatura) "
        "VALUES (?, ?, 'R', 'Raki', 1, 120, ?)",
        {kHall, kTable, QString("ICKI").leftJustified(20)}); // char(20), blank-padded as the shared database stores it
    // GENEL TOPLAM reads 0.00 because it comes from the table's subtotal, not from these items.
    const QStringList after = between(job(1), "   GENEL   TOPLAM  : " + sp(14) + "0.00", Thanks13);
    // After the mode close: one blank line and one line per invoice group, in an order the test
    // leaves open.
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after.mid(0, 2), (QStringList{esc({0x1B, 0x21, 0x0E}), ""}));
    // The two Ayran rows of group YEMEK sum to 30 + 15 = 45.
    EXPECT_EQ(after.mid(2).count("YEMEK = 45"), 1);
    EXPECT_EQ(after.mid(2).count("ICKI" + sp(16) + " = 120"), 1) << "the invoice group prints as stored";
}

TEST_F(BillParts, SheetCounterDecidesTheOverflowAndTheFill)
{
    struct Case {
        int model;
        int items;
        std::optional<Money> discount; // service and cover fields hold "0"
        bool overflow;
        int fill;
    };
    // Model 2 starts at 6 and overflows above 21, filling 25 minus the counter, or 12 after an
    // overflow; model 4 overflows above 18 and fills 21 minus the counter, or 8 after it.
    const Case cases[] = {
        {2, 16, std::nullopt, true, 12}, // 6 + 16 = 22
        {2, 15, std::nullopt, false, 4}, // 21
        {2, 16, Money(0), false, 4},     // a loaded zero discount counts: 5 + 16 = 21
        {2, 17, Money(0), true, 12},     // 22
        {4, 12, std::nullopt, false, 3}, // 18
        {4, 13, std::nullopt, true, 8},  // 19
        {4, 30, std::nullopt, true, 8},  // one change of sheet only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.items << " " << c.discount.has_value());
        sql("DELETE FROM Q_master_detay");
        // Zero-padded names keep any name from being a prefix of another, so startsWith finds only
        // the last item.
        for (int i = 1; i <= c.items; ++i)
            add_item(QString("Urun %1").arg(i, 2, 10, QChar('0')), 1, 10);
        t().selection.discount = c.discount;
        const PrintJob lines = job(c.model);
        const QString last_item = QString("Urun %1").arg(c.items, 2, 10, QChar('0'));
        const qsizetype after_items =
            std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(last_item); }) -
            lines.begin() + 1;
        // All items come before the change of sheet: 16 items of 10 give 160.00, right-aligned in
        // 12.
        const QString page_sum = QString("%1.00").arg(c.items * 10);
        QStringList overflow;
        if (c.overflow && c.model == 2)
            overflow = QStringList{S35, "   Sayfa Toplam  : " + sp(12 - page_sum.size()) + page_sum, "0x030"} +
                       QStringList(4, QString()) + QStringList{"Tarih/Saat   : 13.12.2026  / 12:30:00",
                                                               "Kasiyer : KASA",
                                                               "Garson  : AhmetP.O.S:Bahçe",
                                                               "Masa:5--",
                                                               "",
                                                               H35,
                                                               S35};
        if (c.overflow && c.model == 4)
            overflow = QStringList{S35, "   Ara Toplam  : " + sp(12 - page_sum.size()) + page_sum, "0x030"} +
                       QStringList(6, QString()) +
                       QStringList{"Tarih/Saat   : 13.12.2026/12:30:00", "Kasiyer Ismi : KASA", "", H35, S35};
        // After the fill comes model 2's 0.00 Toplam line or model 4's grand-total mode.
        const QString next = c.model == 2 ? "  Toplam        :  " + sp(10) + "0.00" : esc({0x1B, 0x21, 0x11});
        EXPECT_EQ(lines.mid(after_items, overflow.size() + c.fill + 1),
                  overflow + QStringList(c.fill, QString()) + QStringList{next});
    }
}

TEST_F(BillParts, AnEmptyNumericColumnEndsTheBillWithAConversionError)
{
    add_item("Ayran", 1, 15);
    // Each column is emptied alone and put back to 0, so only it can cause the throw.
    for (const char* column : {"indtotal", "servpercent", "kuv_tut", "subtotal", "manindyuz"}) {
        SCOPED_TRACE(column);
        table(column, QVariant());
        EXPECT_THROW(job(1), ConversionError);
        table(column, 0);
    }
    // An empty item amount fails too, here on sheet model 4.
    sql("UPDATE Q_master_detay SET total = NULL");
    EXPECT_THROW(job(4), ConversionError);
}

TEST_F(BillParts, AZeroExchangeRateIsAnError)
{
    hall("DVZ", 1);
    table("subtotal", 100);
    add_rate("Eur", 0);
    // Model 1 converts the grand total by each of today's rates, so Eur at 0 throws.
    EXPECT_THROW(job(1), ConversionError);
    EXPECT_NO_THROW(job(3)); // prints the rate itself
}

} // namespace
