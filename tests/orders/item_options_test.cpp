/*
 * Drives order entry's options screen through OptionsTable, an OrderTable with three items,
 * group-wide common options and per-item details. on_options installs a callback that plays the
 * waiter's part whenever the screen is shown. Inside it the tests pick, type, clear, take or only
 * answer. Afterwards they check the option text and the bfiyat price stored on the line. Together
 * the tests cover which options are listed, how picks build text and extra price, that only taking
 * carries typed text, required options, stale extra prices, and the memo limit.
 */
#include "order_table.h"

#include <gtest/gtest.h>

using namespace quil;
using quil::test::OrderTable;

namespace {

// Köfte (K1, 12.5) with one common option of its group and two details.
struct OptionsTable : OrderTable {
    OptionsTable()
    {
        item({.name = "Köfte", .price = 12.5, .code = "K1"});
        // Pilav is the only item with options set, which the required-options test relies on.
        // İkram is priced at 0.
        item({.name = "Pilav", .price = 5.0, .code = "P1", .options = true});
        item({.name = "İkram", .price = 0.0, .code = "IK"});
        // The NULL-priced common option is in Köfte's group Izgara. The İçecek one must not be
        // listed for Köfte.
        tt.sql("INSERT INTO Q_ITEMS_ORTAK (OZELLIK, FIYAT, ADI) VALUES ('Az pişmiş', NULL, 'Izgara')");
        tt.sql("INSERT INTO Q_ITEMS_ORTAK (OZELLIK, FIYAT, ADI) VALUES ('Başka grup', 1, 'İçecek')");
        // Details are listed in DETAY order, so for K1 index 0 is Acılı (1) and index 1 is Kaşarlı
        // (2.5).
        tt.sql("INSERT INTO Q_ITEMS_DETAYX (DETAY, FIYAT, receno) VALUES ('Kaşarlı', 2.5, 'K1')");
        tt.sql("INSERT INTO Q_ITEMS_DETAYX (DETAY, FIYAT, receno) VALUES ('Acılı', 1, 'K1')");
        tt.sql("INSERT INTO Q_ITEMS_DETAYX (DETAY, FIYAT, receno) VALUES ('Tereyağlı', 3, 'P1')");
    }
    ItemOptions& options() { return entry.options(); }
    // Plays the waiter's part on the options screen each time it is shown.
    void on_options(std::function<void()> play) { ui.on_screen[Screen::oz_ekle_frm] = std::move(play); }
    // The option text of the line at this index, in the order lines() returns.
    QString line_options(int index) { return lines()[index].text("ozellik"); }
};

} // namespace

TEST(ItemOptions, ListsTheGroupsOptionsAndTheItemsDetails)
{
    OptionsTable o;
    int shown = 0;
    o.on_options([&] {
        ++shown;
        ASSERT_EQ(o.options().common().size(), 1);
        EXPECT_EQ(o.options().common()[0].text("OZELLIK"), "Az pişmiş");
        ASSERT_EQ(o.options().details().size(), 2);
        EXPECT_EQ(o.options().details()[0].text("DETAY"), "Acılı"); // in DETAY order
        EXPECT_EQ(o.options().details()[1].text("DETAY"), "Kaşarlı");
    });
    o.select("Köfte");
    o.entry.add_with_options();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(o.options().common().isEmpty()); // closed with the screen

    // No details and no common options: only typing is left.
    o.on_options([&] {
        EXPECT_TRUE(o.options().common().isEmpty());
        EXPECT_TRUE(o.options().details().isEmpty());
        EXPECT_TRUE(o.options().type_text("Buzsuz"));
        o.options().take();
    });
    // Sütlaç, in the new group Tatlı, has neither details nor group options, so only typed text
    // can reach its line.
    o.tt.sql(
        "INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT, articel_id) VALUES ('Salon', 'Tatlı', 'MUTFAK', 4)");
    o.tt.sql("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, URUN) VALUES ('SU', 'Sütlaç', 'Tatlı', 4, 1)");
    o.entry.show();
    o.select("Sütlaç", "Tatlı");
    ASSERT_TRUE(o.entry.add_with_options());
    EXPECT_EQ(o.lines().last().text("ozellik"), "Buzsuz");
}

TEST(ItemOptions, PicksAppendTextAndPrice)
{
    OptionsTable o;
    o.on_options([&] {
        EXPECT_EQ(o.options().text(), "");
        EXPECT_EQ(o.options().extra_price().general(), "0");
        o.options().pick_common(0); // no price
        EXPECT_EQ(o.options().extra_price().general(), "0");
        o.options().pick_detail(1); // Kaşarlı 2.5
        EXPECT_EQ(o.options().text(), " - Az pişmiş -  - Kaşarlı - ");
        EXPECT_EQ(o.options().extra_price().general(), "2.5");
        // "Kapat": the picks are taken.
        EXPECT_EQ(o.options().answer().text, " - Az pişmiş -  - Kaşarlı - ");
    });
    o.select("Köfte");
    ASSERT_TRUE(o.entry.add_with_options());
    EXPECT_EQ(o.line_options(0), " - Az pişmiş -  - Kaşarlı - ");
    // The base price 12.5 plus Kaşarlı's 2.5 gives 15.
    EXPECT_EQ(o.lines()[0].text("bfiyat"), "15");
}

TEST(ItemOptions, FlagDecidesWhetherTheTextReachesTheLine)
{
    struct Case {
        const char* what;
        std::function<void(OptionsTable&)> play;
        const char* line_options;
    };
    // Only take() carries typed text to the line. Typing without taking, or clearing after picks,
    // leaves the text empty, and the price stays Köfte's 12.5 in every case.
    const Case cases[] = {
        {"typed, Ekle",
         [](OptionsTable& o) {
             o.options().type_text("Soğansız");
             o.options().take();
         },
         "Soğansız"},
        {"typed after an add, Kapat", [](OptionsTable& o) { o.options().type_text("Soğansız"); }, ""},
        {"Temizle after picks",
         [](OptionsTable& o) {
             o.options().pick_detail(0);
             o.options().pick_detail(1);
             o.options().clear();
             EXPECT_EQ(o.options().extra_price().general(), "0");
             EXPECT_EQ(o.options().answer().text, ""); // taken, and empty
         },
         ""},
        {"Temizle, typed, Ekle",
         [](OptionsTable& o) {
             o.options().pick_detail(0);
             o.options().clear();
             o.options().type_text("Az tuz");
             o.options().take();
         },
         "Az tuz"},
    };
    for (const Case& c : cases) {
        OptionsTable o;
        ASSERT_TRUE(o.add("İkram")); // leaves no options text to take
        ASSERT_EQ(o.entry.next_line_options().text, std::nullopt);
        o.on_options([&] { c.play(o); });
        o.select("Köfte");
        ASSERT_TRUE(o.entry.add_with_options()) << c.what;
        EXPECT_EQ(o.line_options(1), c.line_options) << c.what;
        EXPECT_EQ(o.lines()[1].text("bfiyat"), "12.5") << c.what;
    }
}

// An item that requires options shows them once, whether "Ekle" or "Extr" adds
// it: what the waiter chose there reaches the line.
TEST(ItemOptions, RequiredOptionsAreShownOnceAndKeepTheChoice)
{
    for (const bool extr : {false, true}) {
        SCOPED_TRACE(extr ? "Extr" : "Ekle");
        OptionsTable o;
        int shown = 0;
        o.on_options([&] {
            ++shown;
            EXPECT_EQ(o.options().text(), "");
            o.options().pick_detail(0); // Tereyağlı 3
            o.options().type_text(o.options().text() + "az tuz");
            o.options().take();
        });
        o.select("Pilav");
        // Both add() for Ekle and add_with_options() for Extr must show the screen exactly once
        // for Pilav.
        ASSERT_TRUE(extr ? o.entry.add_with_options() : o.entry.add());
        EXPECT_EQ(shown, 1);
        // The pick gives " - Tereyağlı - ", the typed text is appended to it, and 5 + 3 = 8 is the
        // price.
        EXPECT_EQ(o.line_options(0), " - Tereyağlı - az tuz");
        EXPECT_EQ(o.lines()[0].text("bfiyat"), "8");
    }
}

TEST(ItemOptions, ExtraPriceNeverLandsOnALaterLine)
{
    OptionsTable o;
    // Options picked for an item whose price takes no extra.
    o.on_options([&] {
        o.options().pick_detail(1); // price 2.5 is kept for nothing
        o.options().take();
    });
    o.tt.sql("INSERT INTO Q_ITEMS_DETAYX (DETAY, FIYAT, receno) VALUES ('Paket', 2.5, 'IK')");
    o.select("İkram");
    ASSERT_TRUE(o.entry.add_with_options());
    // İkram keeps its price of 0, and the following Köfte gets its plain 12.5 without the picked
    // 2.5.
    EXPECT_EQ(o.lines()[0].text("bfiyat"), "0");
    ASSERT_TRUE(o.add("Köfte"));
    EXPECT_EQ(o.lines()[1].text("bfiyat"), "12.5");

    // Options picked for an add that was then cancelled, and the screen left with "Kpt".
    o.on_options([&] {
        o.options().pick_detail(1); // Kaşarlı 2.5
        o.options().take();
    });
    o.select("Köfte");
    o.type("11");
    o.ui.dialog_answers = {1};
    // Answering the dialog with 1 makes this add fail, as the false return shows, while the picked
    // 2.5 stays pending.
    EXPECT_FALSE(o.entry.add_with_options());
    EXPECT_EQ(o.entry.next_line_options().extra_price.general(), "2.5");
    o.entry.keep();
    o.entry.show();
    // After keep and show, the next Köfte line must carry neither the pending 2.5 nor the option
    // text.
    ASSERT_TRUE(o.add("Köfte"));
    EXPECT_EQ(o.lines()[2].text("bfiyat"), "12.5");
    EXPECT_EQ(o.line_options(2), "");
}

TEST(ItemOptions, TypingStopsAtTheMemoLimitButPicksMayGoBeyond)
{
    OptionsTable o;
    // The screen is opened directly, without an add, for Köfte's group and code.
    o.options().open("Izgara", "K1", o.entry.next_line_options());
    EXPECT_TRUE(o.options().type_text(QString(200, 'a')));
    // A 201-character text is refused and the 200 characters already typed stay in place.
    EXPECT_FALSE(o.options().type_text(QString(201, 'a')));
    EXPECT_EQ(o.options().text().size(), 200);
    o.options().pick_detail(0);
    EXPECT_GT(o.options().text().size(), 200);
    // Cutting the over-long picked text down to 210 characters is accepted even though it is still
    // above 200.
    EXPECT_TRUE(o.options().type_text(o.options().text().left(210))); // deleting is always allowed
}
