// Every printer model's bill, line for line and byte for byte, for one table that
// switches on every optional part: captions, bill number, customer with contact,
// an item, all adjustments, deposit, currencies and VAT groups.
#include "bill_fixture.h"

#include "bill_printing/bill_layouts.h"
#include "bill_printing/bill_print.h"
#include "terminal/hall_settings.h"

using namespace quil;
using namespace quil::test;

namespace {

// SetUp switches on every optional part of one table, and cases() holds each model's expected
// lines for it; both tests below walk the same cases, one building the job directly and one going
// through the bill button and the printer files.
class BillModels : public BillTest {
protected:
    void SetUp() override
    {
        hall("caption1", "Lokanta Çınar");
        hall("caption2", "Kadıköy");
        hall("caption3", "İyi günler");
        // The part tests show cariadres, DVZ, onodeme and malifis each gating their own lines;
        // here all five flags are on at once.
        for (const char* flag : {"adisyonyaz", "cariadres", "DVZ", "malifis", "onodeme"})
            hall(flag, 1);
        table("waiter", "Ayşe");
        table("pax", 4);
        table("masaadi", "Köşe");
        table("total", 450);
        // Subtotal differs from total, so the models that have one print an Ara Toplam line of
        // 450.00 (the total) while GENEL TOPLAM shows 477.50 (the subtotal).
        table("subtotal", 477.5); // what the lines and adjustments make
        table("indpercent", 10);
        table("indtotal", 50);
        table("manindyuz", 5);
        table("servpercent", 10);
        table("manser", 12.5);
        table("kuv_tut", 20);
        table("on_odeme", 150);
        // Added with invoice group YEMEK, so model 1 ends with the line YEMEK = 450.
        add_item("Karışık Izgara Tabağı Büyük", 2, 450, "K1");
        sql("INSERT INTO Q_ITEMS (KODU, ADI, KDV) VALUES ('K1', 'Izgara', 8)");
        // The address is 70 characters long, so the models that print it split it into the
        // 33-character pieces of full_customer.
        add_customer("Ali'nin Şirketi", "0212 555", address);
        add_rate("Eur", 36);
        add_rate("Usd", 32);
        add_rate("Gbp", 45);
        add_rate("Usd", 99, "12.12.2026"); // yesterday's rate is not used
        // The discount and service fields set here each take one from model 2's sheet counter: 6 -
        // 2 + 1 item = 5, so its sheet is filled with 25 - 5 empty lines.
        t().selection.discount = Money(50);
        t().selection.service_percent = "10";
        select_table();
    }

    // Ş, ğ and Ü fold to S, g and U on paper; the three printed pieces are 33, 33 and 4 characters
    // long.
    const QString address = "Ş" + QString(32, 'x') + "ğ" + QString(32, 'y') + "Üzzz";
    // The captions as printed, with Turkish letters folded to ASCII; caption3 closes the bill the
    // same way as Iyi gunler.
    const QStringList captions = {"Lokanta Cinar", "Kadikoy"};
    const QString pos_line = "P.O.S. : Bahçe Masa: 5";
    // Matches the clock the button test sets before each press.
    const QString date_line = "Tarih  : 13.12.2026   12:30:00";
    const QStringList full_customer = {"Cari Hesap: Ali'nin Sirketi", "Adres: 0212 555", "+ S" + QString(32, 'x'),
                                       "+ g" + QString(32, 'y'), "+ Uzzz"};
    // Models 2 and 4 print only this name line, whatever the address settings.
    const QString short_customer = "Cari Hesap: Ali'nin Sirketi";
    // Escape sequences built from raw bytes; E is a lone ESC byte.
    const QString E = esc({0x1B}), cut = esc({0x1B, 0x69}), esc_e = esc({0x1B, 0x65}), esc_bang = esc({0x1B, 0x21});
    // ESC ! with mode byte n; when n is 0x0A or 0x0D, at_printer splits this line in the copy that
    // reaches the printer.
    static QString mode(int n) { return esc({0x1B, 0x21, n}); }
    static QStringList blanks(int n) { return QStringList(n, QString()); }
    // Currency lines: a space and a field of `width` after the label.
    static QStringList currencies(int width, const QStringList& values, const QString& rule = {})
    {
        QStringList lines;
        const QStringList codes = {"Eur", "Usd", "Gbp"};
        for (int i = 0; i < 3; ++i) {
            // Example: width 22 and value 13.26 give 17 spaces before it; model 3 passes S42, so a
            // rule follows each of the three lines.
            lines << "  " + codes[i] + "       :  " + sp(width - values[i].size()) + values[i];
            if (!rule.isEmpty())
                lines << rule;
        }
        return lines;
    }

    // One printer model: the spool file the button writes the job to, how the job is sent on, and
    // the lines the job must hold.
    struct Case {
        int model;
        QString spool;
        SendMode mode;
        QStringList lines;
    };

    std::vector<Case> cases()
    {
        // 477.50 divided by today's rates 36, 32 and 45, to two decimals; model 3 prints the rates
        // themselves instead.
        const QStringList over_rates = {"13.26", "14.92", "10.61"};
        // Item names are folded and cut to 20 characters on models 1, 3, 5 and 7, to 19 on 2, 4
        // and 8 and to 25 on 6. Models 2 and 4 are sent paced, start with empty lines, skip
        // captions and address, and fill the sheet with blanks before the totals.
        return {
            {1, "hesyaz.txt", SendMode::Plain,
             QStringList{mode(0x18)} + captions +
                 QStringList{mode(0x10), "Bahçe   5", "", mode(0x0E), "Adisyon: 12", date_line, "Garson : Ayse"} +
                 full_customer +
                 QStringList{H40,
                             S42,
                             "Karisik Izgara Tabag   2" + sp(12) + "450.00",
                             S42,
                             "  Ara Toplam     :  " + sp(16) + "450.00",
                             S42,
                             "  Indirim %10.00 :  " + sp(17) + "50.00",
                             S42,
                             "  Indirim  5.00 :  " + sp(18) + "5.00",
                             S42,
                             "  Servis %       :  " + sp(20) + "10",
                             S42,
                             "  Servis     : 12.50",
                             S42,
                             "  Kuver  :    4 :  " + sp(17) + "20.00",
                             S42,
                             mode(0x14),
                             "   GENEL   TOPLAM  : " + sp(12) + "477.50",
                             mode(0x0E),
                             mode(0x14),
                             "   KAPORA  : " + sp(12) + "150.00",
                             "   BAKIYE  : " + sp(12) + "327.50",
                             mode(0x0E)} +
                 currencies(22, over_rates) +
                 QStringList{"", "YEMEK = 450", Thanks13, "Iyi gunler", "", "", esc_e, esc_bang, E, cut, "", ""}},
            {2, "zarnadisyon.txt", SendMode::Paced,
             blanks(4) + QStringList{pos_line, "", date_line, "Garson : Ayse Kuver: 4", short_customer, H35} +
                 blanks(5) + QStringList{"Karisik Izgara Taba    2    450.00"} +
                 // counter: 6, less the discount and service fields, plus one item
                 blanks(25 - 5) +
                 QStringList{"  Toplam        :  " + sp(8) + "450.00", S35, "  Indirim %10.00 :  " + sp(9) + "50.00",
                             S35, "  Servis %       :  " + sp(12) + "10", S42, mode(0x11),
                             "   GENEL   TOPLAM  : " + sp(14) + "477.50", mode(0x0E), Thanks13, esc({0x1B, 0x65, 0x35}),
                             E, ""}},
            {3, "zarnadisyon.txt", SendMode::Plain,
             QStringList{mode(0x18)} + captions +
                 QStringList{mode(0x0A), pos_line, "", "Adisyon: 12", date_line, "Garson : Ayse"} + full_customer +
                 QStringList{H40, S40, "Karisik Izgara Tabag   2" + sp(10) + "450.00", S40,
                             "  Ara Toplam     :  " + sp(14) + "450.00", S40, "  Indirim %10.00 :  " + sp(18) + "10",
                             S40, "  Servis %       :  " + sp(18) + "10", S42, mode(0x14),
                             " GENEL   TOPLAM  :     477.50", mode(0x0A)} +
                 currencies(22, {"36", "32", "45"}, S42) + QStringList{Thanks13, "Iyi gunler"} + blanks(4) +
                 QStringList{esc_e, esc_bang, E, cut, esc({0x1B, 0x64, 0x33}), ""}},
            {4, "epson.txt", SendMode::Paced,
             blanks(5) +
                 QStringList{pos_line, "", "Adisyon: 12", date_line, "Garson : Ayse Kuver: 4", short_customer, H35, S35,
                             "Karisik Izgara Taba    2    450.00"} +
                 blanks(21 - 5) +
                 QStringList{"  Indirim %10.00 :  " + sp(9) + "50.00", S35, "  Servis %       :  " + sp(12) + "10", S42,
                             mode(0x11), "   GENEL   TOPLAM  : " + sp(14) + "477.50", mode(0x0E),
                             esc({0x1B, 0x65, 0x35}), E}},
            {5, "zarnadisyon.txt", SendMode::Plain,
             QStringList{mode(0x18)} + captions +
                 QStringList{mode(0x0A), mode(0x0C), pos_line, "", "Adisyon: 12", date_line, "Garson : Ayse Kuver: 4"} +
                 full_customer +
                 QStringList{H40, S40, "Karisik Izgara Tabag   2" + sp(10) + "450.00", S40,
                             "  Ara Toplam     :  " + sp(14) + "450.00", S40, "  Indirim %10.00 :  " + sp(15) + "50.00",
                             S40, "  Servis %       :  " + sp(18) + "10", S42, "  Kuver        :  " + sp(18) + "20",
                             S42, mode(0x14), " GENEL   TOPLAM  :     477.50", mode(0x0A), Thanks13, "Iyi gunler"} +
                 blanks(4) + QStringList{esc_e, esc_bang, E, cut, ""}},
            {6, "zarnadisyon.txt", SendMode::Plain,
             QStringList{mode(0x1A)} + captions +
                 QStringList{mode(0x0E), pos_line, "", "Adisyon: 12", date_line, "Garson : Ayse"} + full_customer +
                 QStringList{H48, S48, "Karisik Izgara Tabagi Buy   2" + sp(12) + "450.00", S48,
                             "  Ara Toplam     :  " + sp(14) + "450.00", S40, "  Indirim %10.00 :  " + sp(19) + "50.00",
                             S48, "  Servis %       :  " + sp(18) + "10", S42, "  Kuver        :  " + sp(18) + "20",
                             S42, mode(0x18), "   GENEL   TOPLAM  : " + sp(12) + "477.50", mode(0x0E)} +
                 currencies(22, over_rates) +
                 QStringList{Thanks13, "Iyi gunler", "", "", esc_e, esc_bang, E, cut, "", ""}},
            {7, "zarnadisyon.txt", SendMode::Framed,
             QStringList{mode(0x0B)} + captions +
                 QStringList{mode(0x0A), "", "", pos_line, "", "Adisyon: 12", date_line, "Garson : Ayse Kuver: 4"} +
                 full_customer +
                 QStringList{H40, S42, "Karisik Izgara Tabag   2" + sp(12) + "450.00", S42,
                             "  Ara Toplam     :  " + sp(12) + "450.00", S42, "  Indirim %10.00 :  " + sp(13) + "50.00",
                             S42, "  Servis %       :  " + sp(16) + "10", S42, mode(0x14), "GENEL TOPLAM  : 477.50",
                             mode(0x0A), "", ""} +
                 currencies(18, over_rates) + QStringList(5, " ") + QStringList{"Iyi gunler", esc_bang, E, cut}},
            {8, "zarnadisyon.txt", SendMode::Plain,
             QStringList{mode(0x14)} + captions +
                 QStringList{mode(0x0E), pos_line, "", "Adisyon: 12", date_line, "Garson : Ayse Kuver: 4"} +
                 full_customer +
                 QStringList{H40, S42, "Karisik Izgara Taba   2" + sp(12) + "450.00", S42,
                             "  Ara Toplam     :  " + sp(12) + "450.00", S42, "  Indirim %10.00 :  " + sp(13) + "50.00",
                             S42, "  Servis %       :  " + sp(16) + "10", S42, mode(0x14), "GENEL TOPLAM  : 477.50",
                             mode(0x0A)} +
                 currencies(18, over_rates) + QStringList{Thanks12, "Iyi gunler"}},
        };
    }
};

// Builds each model's job straight from its layout and the hall row, without a printer or the
// button.
TEST_F(BillModels, EachModelBuildsItsLinesInOrder)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.model);
        // HallSettings::load reads the hall row SetUp filled, so every model sees the same flags.
        expect_lines(bill_job(t(), bill_layout(c.model), HallSettings::load(t())), c.lines);
    }
}

TEST_F(BillModels, TheButtonPrintsEachModelByteForByteAndMarksTheBill)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.model);
        // which_prnt picks the model the button prints with.
        hall("which_prnt", c.model);
        // Cleared per case so the check below proves this press set the printed mark.
        table("adisyaz", 0);
        // Fixes the date line; pauses are counted per case, so their list is emptied too.
        tt.clock.set(QDateTime(QDate(2026, 12, 13), QTime(12, 30, 0)));
        tt.clock.pauses.clear();
        // Removed so a missing write reads back as an empty file rather than the previous model's
        // output.
        QFile::remove(tt.database.path("bill.prn"));

        btnFisClick(t());

        // The spool file holds the job as built, while bill.prn gets it after at_printer splits
        // lines at CR/LF mode bytes; models 3, 5, 7 and 8 use mode(0x0A) and so differ.
        EXPECT_EQ(QString::fromLatin1(file(c.spool)), QString::fromLatin1(bytes_of(c.lines)));
        const QStringList sent = at_printer(c.lines);
        EXPECT_EQ(QString::fromLatin1(printed()), QString::fromLatin1(bytes_of(sent)));
        EXPECT_EQ(table_text("adisyaz"), "1");
        // Framed: a pause before and after; paced: a pause after every line.
        const qsizetype pauses = c.mode == SendMode::Plain ? 0 : c.mode == SendMode::Framed ? 2 : sent.size();
        EXPECT_EQ(qsizetype(tt.clock.pauses.size()), pauses);
        // The busy indicator must be released after each print.
        EXPECT_EQ(tt.ui.busy_depth, 0);
    }
    // No message appears across all eight presses.
    EXPECT_TRUE(tt.ui.messages.empty());
}

} // namespace
