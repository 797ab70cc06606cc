// The closing receipt on the bill printer and the fiscal slip on the second printer.
#include "bill_fixture.h"

#include "bill_printing/closing_receipt.h"
#include "core/error.h"
#include "terminal/hall_settings.h"

using namespace quil;
using namespace quil::test;

namespace {

class ClosingReceipt : public BillTest {
protected:
    // Builds a three-byte escape line from a mode byte; the full receipt puts it around the
    // captions and around the grand total.
    static QString mode(int n) { return esc({0x1B, 0x21, n}); }
    // The closing lines that both receipts end with.
    const QStringList end = {"", "", esc({0x1B, 0x65}), esc({0x1B, 0x21}), esc({0x1B}), esc({0x1B, 0x69}), "", ""};
    QString payment_type; // the type the bill is closed with

    // Everything on: captions, bill number, customer with a 70-character address,
    // every adjustment, a quantity that is not whole, a percent sign in a name.
    QStringList full_receipt()
    {
        // The captions print as the first two lines, transliterated to plain letters (Çınar as
        // Cinar); adisyonyaz and cariadres turn on the bill number line and the address lines.
        hall("caption1", "Lokanta Çınar");
        hall("caption2", "Kadıköy");
        hall("adisyonyaz", 1);
        hall("cariadres", 1);
        table("masaadi", "Köşe");
        table("pax", 4);
        table("waiter", "Ayşe");
        table("total", 1300);
        table("subtotal", 1125);
        table("indpercent", 10);
        table("indtotal", 125);
        table("manindyuz", 50);
        table("servpercent", 5);
        table("manser", 20);
        table("kuv_tut", 30);
        add_item("Adana Kebap", 2, 1250);
        add_item("%10 Tatlı", 1, 50);
        add_item("Karışık Izgara Tabağı Büyük", 12.5, 0);
        // The 70-character address splits into pieces of 33 characters: "S" plus 32 x, "g" plus 32
        // y, and the last 4, each printed after "+ ".
        add_customer("Ali'nin Şirketi", "0212 555", "Ş" + QString(32, 'x') + "ğ" + QString(32, 'y') + "Üzzz");
        payment_type = "Nakit";
        // The items come in name order, "%10 Tatli" before "Adana Kebap", and a name over 21
        // characters is cut to 21. "Ara Toplam" shows total 1,300.00, the grand total shows
        // subtotal 1,125.00, and the waiter is transliterated while hall and masaadi are not.
        return QStringList{mode(0x18),
                           "Lokanta Cinar",
                           "Kadikoy",
                           mode(0x0E),
                           "Tarih   : 13.12.2026   12:30:00",
                           "P.O.S   : Bahçe Masa: 5  Köşe Kuver: 4",
                           "Garson  : Ayse",
                           "Adisyon Nosu :  12",
                           "Cari Hesap: Ali'nin Sirketi",
                           "Adres: 0212 555",
                           "+ S" + QString(32, 'x'),
                           "+ g" + QString(32, 'y'),
                           "+ Uzzz",
                           H40,
                           S42,
                           "%10 Tatli" + sp(12) + "  1" + sp(13) + "50.00",
                           "Adana Kebap" + sp(10) + "  2" + sp(10) + "1,250.00",
                           "Karisik Izgara Tabag " + QString("12.5") + sp(14) + "0.00",
                           S42,
                           "  Ara Toplam     :  " + sp(14) + "1,300.00",
                           S42,
                           "  Indirim %10.00 :  " + sp(16) + "125.00",
                           S42,
                           "  Indirim 50.00 :  " + sp(17) + "50.00",
                           S42,
                           "  Servis %       :  " + sp(21) + "5",
                           S42,
                           "  Servis     :  " + sp(17) + "20.00",
                           S42,
                           "  Kuver  :    4 :  " + sp(17) + "30.00",
                           S42,
                           mode(0x14),
                           "   GENEL   TOPLAM  : " + sp(10) + "1,125.00",
                           mode(0x0E),
                           "",
                           "Odeme Tipi:...Nakit"} +
               end;
    }

    // No caption1 (caption2 alone prints nothing), no bill number, no customer,
    // no adjustments: the two rules around the items, then the grand total.
    QStringList plain_receipt()
    {
        hall("caption2", "Kadıköy");
        table("total", 40);
        table("subtotal", 40);
        table("indtotal", 40); // the receipt's discount line looks at the percent
        add_item("Çorba", 1, 40);
        // No add_customer call creates this name, and the expected receipt has no customer lines.
        t().selection.customer = "Nobody";
        payment_type = "Kredi Kartı";
        return QStringList{"Tarih   : 13.12.2026   12:30:00",
                           "P.O.S   : Bahçe Masa: 5   Kuver: 2",
                           "Garson  : Ahmet",
                           H40,
                           S42,
                           "Corba" + sp(16) + "  1" + sp(13) + "40.00",
                           S42,
                           mode(0x14),
                           "   GENEL   TOPLAM  : " + sp(13) + "40.00",
                           mode(0x0E),
                           "",
                           "Odeme Tipi:...Kredi Kartı"} +
               end;
    }
};

TEST_F(ClosingReceipt, FullReceiptLineByLineAndAtThePrinter)
{
    const QStringList expected = full_receipt();
    select_table();
    // closing_receipt_job gives the lines for the loaded hall settings.
    // load_and_print_closing_receipt must send the same lines as bytes and write a copy to
    // hspkpt.txt.
    expect_lines(closing_receipt_job(t(), HallSettings::load(t()), payment_type), expected);

    load_and_print_closing_receipt(t(), payment_type);
    EXPECT_EQ(QString::fromLatin1(printed()), QString::fromLatin1(bytes_of(expected)));
    EXPECT_EQ(QString::fromLatin1(file("hspkpt.txt")), QString::fromLatin1(bytes_of(expected)));
}

TEST_F(ClosingReceipt, PlainReceiptLineByLineAndAtThePrinter)
{
    const QStringList expected = plain_receipt();
    select_table();
    expect_lines(closing_receipt_job(t(), HallSettings::load(t()), payment_type), expected);

    load_and_print_closing_receipt(t(), payment_type);
    // The payment type is not transliterated: "ı" goes out as the code page's byte.
    EXPECT_TRUE(printed().contains("Odeme Tipi:...Kredi Kart\xFD\r\n"));
    EXPECT_EQ(QString::fromLatin1(printed()), QString::fromLatin1(bytes_of(expected)));
}

TEST_F(ClosingReceipt, AnEmptyNumericColumnEndsTheReceiptBeforeAnythingIsSent)
{
    table("indpercent", QVariant());
    // No handle wrapper here: the ConversionError from the null indpercent reaches the caller, and
    // neither output file exists afterwards.
    EXPECT_THROW(load_and_print_closing_receipt(t(), payment_type), ConversionError);
    EXPECT_FALSE(exists("hspkpt.txt"));
    EXPECT_FALSE(exists("bill.prn"));
}

TEST_F(ClosingReceipt, FiscalSlipGoesToTheSecondPrinter)
{
    payment_type = "Nakit";
    // Three empty lines, the payment, the closing time from the fixed clock, then two escape
    // lines. They go to slip.prn with a copy in ba.txt, and bill.prn is not touched.
    const QStringList expected = {
        "", "", "", "Odeme:...Nakit", "Kapanis Saati: 12:30:00", esc({0x1B, 0x65, 0x35}), esc({0x1B})};
    EXPECT_EQ(fiscal_slip_job(t(), payment_type), expected);

    print_fiscal_slip(t(), payment_type);
    EXPECT_EQ(QString::fromLatin1(file("slip.prn")),
              QString::fromLatin1("\r\n\r\n\r\nOdeme:...Nakit\r\nKapanis Saati: 12:30:00\r\n\x1B"
                                  "e5\r\n\x1B\r\n"));
    EXPECT_EQ(file("ba.txt"), file("slip.prn"));
    EXPECT_FALSE(exists("bill.prn"));
    EXPECT_EQ(tt.ui.busy_depth, 0);
}

} // namespace
