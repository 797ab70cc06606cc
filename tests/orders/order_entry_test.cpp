/*
 * Tests order entry on one table: the quantity keypad rules, and for each kind of add which rows
 * it writes to the queue, the order lines, the table row and the journal. Each test builds a fresh
 * OrderTable, registers menu items with item(), then drives o.entry directly (select, type, add,
 * reserve, keep, send, correct) or through the o.add helper. It then reads the stored rows back
 * and checks them. Refusals are checked through the dialogs and messages the scripted UI records,
 * and through tables that stay empty.
 */
#include "core/keypad.h"
#include "core/numbers.h"
#include "order_table.h"

#include <gtest/gtest.h>

using namespace quil;
using quil::test::MenuItem;
using quil::test::OrderTable;

namespace {

// Wraps the C string column name in QLatin1String so the long column-by-column checks below stay
// short.
QString text_of(const Row& row, const char* column) { return row.text(QLatin1String(column)); }

} // namespace

// Each case presses one key on a given display text, using the order-entry limit from
// keypad_rules. A leading "0" is replaced by a digit ("0" + "5" gives "5") but kept before a point
// ("0." ). A sixth character is refused ("12345" + "6" stays "12345"), even when it is a point. A
// second point is also refused ("1.2" + "." stays "1.2").
TEST(QuantityKeypad, FollowsTheKeypadRules)
{
    struct Case {
        const char* before;
        const char* key;
        const char* after;
    };
    const Case cases[] = {
        {"0", "5", "5"},         {"0", "0", "0"},         {"0", ".", "0."},       {"0", "00", "00"},
        {"00", "7", "007"},      {"00", "0", "000"},      {"1234", "5", "12345"}, {"1234", ".", "1234."},
        {"12345", "6", "12345"}, {"12345", ".", "12345"}, {"1.", ".", "1."},      {"1.2", ".", "1.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keypad_press(c.before, c.key, keypad_rules(KeypadKind::OrderEntry).limit), c.after)
            << c.before << " + " << c.key;
}

// With cost 4 and quantity 2, the line's mal column must read 8, which is 4 × 2.
TEST(OrderEntry, AddWritesQueueRowOrderLineTotalsAndJournal)
{
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1", .cost = 4});
    // The free table has no waiter yet: the caption names the one whose code opened it.
    EXPECT_EQ(o.entry.caption(), "Masa No:5Garson:..Ayşe");
    o.select("Köfte");
    EXPECT_EQ(o.entry.price_text(), "12.50");
    EXPECT_EQ(o.entry.item_code(), "K1");
    o.type("2");
    ASSERT_TRUE(o.entry.add());

    const Rows queue = o.queue();
    ASSERT_EQ(queue.size(), 1);
    const Row& q = queue[0];
    // sil is the line's number; this first add takes 1, which is why SILME_NO in Q_SETUP reads 1
    // further down.
    EXPECT_EQ(text_of(q, "sil"), "1");
    EXPECT_EQ(text_of(q, "gndr"), "gonder");
    EXPECT_EQ(text_of(q, "ozellik"), "");
    EXPECT_EQ(text_of(q, "hall_name"), "Salon");
    // The table number is stored padded to five characters, so every comparison on masa includes
    // the trailing spaces.
    EXPECT_EQ(text_of(q, "masa"), "5    ");
    EXPECT_EQ(text_of(q, "ReceteKodu"), "K1");
    EXPECT_EQ(text_of(q, "ReceteAdi"), "Köfte");
    EXPECT_EQ(text_of(q, "adet"), "2");
    EXPECT_EQ(text_of(q, "category"), "Yiyecek");
    EXPECT_EQ(text_of(q, "department"), "MUTFAK");
    EXPECT_EQ(text_of(q, "articel_id"), "3");

    const Rows lines = o.lines();
    ASSERT_EQ(lines.size(), 1);
    const Row& l = lines[0];
    EXPECT_EQ(text_of(l, "sil"), "1");
    EXPECT_EQ(text_of(l, "masa"), "5    ");
    EXPECT_EQ(text_of(l, "categori"), "Yiyecek");
    EXPECT_EQ(text_of(l, "Department"), "MUTFAK");
    EXPECT_EQ(text_of(l, "mal"), "8");
    EXPECT_EQ(text_of(l, "bfiyat"), "12.5");
    EXPECT_EQ(text_of(l, "adet"), "2");
    EXPECT_EQ(text_of(l, "total"), "25");
    // yaz stays 0 until the lines are kept or sent; keep() sets it to 1 on every line.
    EXPECT_EQ(text_of(l, "yaz"), "0");
    EXPECT_EQ(text_of(l, "sip_time"), "12:30:00");
    EXPECT_EQ(text_of(l, "fatura"), "A");
    // The line's waiter comes from the terminal's order waiter, which is "Ali" here, not from the
    // table's waiter "Ayşe".
    EXPECT_EQ(text_of(l, "waiter"), "Ali");

    const Row table = o.table_row();
    EXPECT_EQ(text_of(table, "subtotal"), "25");
    EXPECT_EQ(text_of(table, "total"), "25");
    EXPECT_EQ(text_of(table, "adisyaz"), "0");
    EXPECT_EQ(text_of(table, "waiter"), "Ayşe"); // the prompt's user: the table had no waiter
    EXPECT_EQ(text_of(table, "waipwd"), "2222");
    EXPECT_EQ(text_of(table, "gelissaat"), "12:30:00");
    EXPECT_EQ(text_of(table, "today"), "13.12.2026");

    const Rows journal = o.journal();
    ASSERT_EQ(journal.size(), 1);
    // Each expected value pairs with the column name at the same index of columns; total is
    // written with five decimals.
    const QStringList expected = {"13.12.2026", "12:30:00", "Ali",      "Ekle", "Köfte", "2", "Salon",
                                  "5    ",      "Ali",      "25.00000", "12",   "",      "",  "Ekle"};
    const QStringList columns = {"GUN",  "ZAMAN",    "Garson", "sebep",   "URUN_ADI",   "ADET",       "hall_name",
                                 "masa", "username", "total",  "adisyon", "item_trans", "bill_trans", "deta"};
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(journal[0].text(columns[i]), expected[i]) << columns[i].toStdString();

    // A successful add clears the selected item, the price and the quantity for the next line.
    EXPECT_EQ(o.entry.item(), "");
    EXPECT_EQ(o.entry.price_text(), "0");
    EXPECT_EQ(o.entry.quantity(), "0");
    EXPECT_EQ(o.entry.queue().size(), 1);
    EXPECT_EQ(o.t.db.first("SELECT SILME_NO FROM Q_SETUP").text("SILME_NO"), "1");
    // Closing order entry reloads the terminal's selection lines, so the one stored line appears
    // there.
    o.entry.close();
    EXPECT_EQ(o.t.selection.lines.size(), 1);
}

// An item the list shows that is not for sale (URUN not 1) has no price and no
// code, and the add refuses it.
TEST(OrderEntry, ListedItemNotForSaleHasNoPrice)
{
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
    // The update has no WHERE, so every item, including Köfte, becomes not for sale.
    o.tt.sql("UPDATE Q_ITEMS SET URUN = 0");
    o.select("Köfte");
    EXPECT_EQ(o.entry.price_text(), "0");
    EXPECT_EQ(o.entry.item_code(), "");
    EXPECT_FALSE(o.entry.add());
    ASSERT_EQ(o.ui.dialogs.size(), 1u);
    EXPECT_EQ(o.ui.dialogs[0].instruction, "Ürünün Satış Fiyatı Sıfır");
    EXPECT_TRUE(o.lines().isEmpty());
}

// The main screen, hidden while order entry is open, lists the table's lines
// again once order entry is left, however it is left.
TEST(OrderEntry, MainScreenListsTheTablesLinesWhenOrderEntryIsLeft)
{
    // Each case leaves order entry differently; the check is the same for all: the terminal's
    // listed lines must equal the stored lines, in order.
    struct Case {
        const char* how;
        std::function<void(OrderTable&)> leave;
    };
    const Case cases[] = {
        {"closed", [](OrderTable& o) { o.entry.close(); }},
        {"kept", [](OrderTable& o) { o.entry.keep(); }},
        {"sent",
         [](OrderTable& o) {
             o.entry.kitchen_send = btnGonderClick;
             o.entry.send();
         }},
        {"corrected, then closed",
         [](OrderTable& o) {
             // Index 0 is the newest queue row, the Ayran of quantity 1; a row of quantity 1 is
             // taken back without a prompt, so no prompt answer is needed.
             o.entry.correct(0);
             o.entry.close();
         }},
    };
    for (const Case& c : cases) {
        OrderTable o;
        o.item({.name = "Köfte"});
        o.item({.name = "Ayran", .group = "İçecek"});
        ASSERT_TRUE(o.add("Köfte", "2"));
        o.select("Ayran", "İçecek");
        ASSERT_TRUE(o.entry.add());
        c.leave(o);

        QStringList stored;
        for (const Row& line : o.lines())
            stored << line.text("ReceteAdi") + " " + line.text("adet");
        QStringList listed;
        for (const Row& line : o.t.selection.lines)
            listed << line.text("ReceteAdi") + " " + line.text("adet");
        EXPECT_FALSE(stored.isEmpty()) << c.how;
        EXPECT_EQ(listed, stored) << c.how;
    }
}

// Rows another terminal queued on the table meanwhile appear with the next add.
TEST(OrderEntry, QueueListsRowsAnotherTerminalAdded)
{
    // The inserted row uses its own connection and an unpadded table number; the second add
    // rereads the queue, so the row is listed although this entry never wrote it.
    OrderTable o;
    o.item({.name = "Köfte"});
    ASSERT_TRUE(o.add("Köfte"));
    o.tt.database.connect()->exec("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet, gndr, iade, sil) "
                                  "VALUES ('Salon', '5', 'Pilav', 1, 'gonder', 0, 77)");
    ASSERT_TRUE(o.add("Köfte"));

    QStringList listed;
    for (const Row& row : o.entry.queue())
        listed << row.text("ReceteAdi");
    EXPECT_EQ(listed, QStringList({"Köfte", "Pilav", "Köfte"}));
}

// The table already has waiter Veli, so the caption and the table row keep Veli, his code 7 and
// the arrival time 11:05:00 through both adds.
TEST(OrderEntry, LaterAddsKeepTheFixedWaiterAndListTheQueueNewestFirst)
{
    OrderTable o;
    o.tt.sql("UPDATE Q_master_table SET waiter = 'Veli', waipwd = '7', gelissaat = '11:05:00'");
    o.item({.name = "Köfte"});
    o.item({.name = "Ayran", .group = "İçecek"});
    o.entry.show();
    EXPECT_EQ(o.entry.caption(), "Masa No:5Garson:..Veli");
    ASSERT_TRUE(o.add("Köfte"));
    // With the order waiter empty, the second line takes the table's waiter, Veli; the first line
    // kept Ali.
    o.t.order_waiter.clear(); // the line's waiter is then the table's
    o.select("Ayran", "İçecek");
    ASSERT_TRUE(o.entry.add());

    ASSERT_EQ(o.entry.queue().size(), 2);
    EXPECT_EQ(o.entry.queue()[0].text("ReceteAdi"), "Ayran");
    // Department BAR and articel_id 1 come from the item's group İçecek, not from the table.
    EXPECT_EQ(o.entry.queue()[0].text("department"), "BAR");
    EXPECT_EQ(o.entry.queue()[0].text("articel_id"), "1");
    EXPECT_EQ(o.entry.queue()[1].text("ReceteAdi"), "Köfte");
    const Rows lines = o.lines();
    EXPECT_EQ(lines[0].text("waiter"), "Ali");
    EXPECT_EQ(lines[1].text("waiter"), "Veli");
    EXPECT_EQ(lines[1].text("sil"), "2");
    const Row table = o.table_row();
    EXPECT_EQ(table.text("waiter"), "Veli");
    EXPECT_EQ(table.text("waipwd"), "7");
    EXPECT_EQ(table.text("gelissaat"), "11:05:00");
    EXPECT_EQ(table.text("total"), "20");
}

TEST(OrderEntry, QuantityRules)
{
    struct Case {
        const char* typed;
        // 0 picks the first button ("Devam Et Onaylıyorum"), 1 the second, which cancels the add.
        int answer; // button chosen on the large-quantity dialog
        bool asks;
        const char* stored; // "" when nothing is added
    };
    // Typing "0" stores 1. Exactly 10 stores without asking, while 10.5 opens the large-quantity
    // dialog and is stored only when it is confirmed. A fraction such as 0.5 needs no
    // confirmation.
    const Case cases[] = {
        {"0", 0, false, "1"},  {"10", 0, false, "10"},   {"10.5", 0, true, "10.5"},
        {"10.5", 1, true, ""}, {"0.5", 0, false, "0.5"},
    };
    for (const Case& c : cases) {
        OrderTable o;
        o.item({.name = "Köfte"});
        // One answer is queued for every case; cases that never open the dialog leave it unused.
        o.ui.dialog_answers.push_back(c.answer);
        EXPECT_EQ(o.add("Köfte", c.typed), *c.stored != 0) << c.typed;
        ASSERT_EQ(o.ui.dialogs.size(), c.asks ? 1u : 0u) << c.typed;
        if (c.asks) {
            EXPECT_EQ(o.ui.dialogs[0].title, "D I K K A T");
            EXPECT_EQ(o.ui.dialogs[0].instruction, "10 dan Fazla Girdiniz");
            EXPECT_EQ(o.ui.dialogs[0].content, "İşleme Devam Etmek istiyormusunuz ?");
            EXPECT_EQ(o.ui.dialogs[0].expanded, "Devam Etmek İçin Onaylayınız");
            EXPECT_EQ(o.ui.dialogs[0].buttons, QStringList({"Devam Et Onaylıyorum", "İşlemi İptal Et"}));
        }
        const Rows lines = o.lines();
        if (*c.stored == 0) {
            EXPECT_TRUE(lines.isEmpty()) << c.typed;
            EXPECT_TRUE(o.queue().isEmpty()) << c.typed;
            EXPECT_EQ(o.table_row().text("total"), "0") << c.typed;
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << c.typed;
        EXPECT_EQ(lines[0].text("adet"), c.stored) << c.typed;
        EXPECT_EQ(o.queue()[0].text("adet"), c.stored) << c.typed;
        EXPECT_EQ(o.journal()[0].text("ADET"), c.stored) << c.typed;
    }
}

TEST(OrderEntry, MissingItemOrPriceStopsWithItsDialog)
{
    OrderTable o;
    o.item({.name = "Fiyatsız", .price = QVariant()});

    // No item selected: "Ekle" and "Rzv" reset the quantity, "Extr" keeps it.
    o.type("3");
    EXPECT_FALSE(o.entry.add());
    EXPECT_EQ(o.entry.quantity(), "0");
    o.type("3");
    EXPECT_FALSE(o.entry.add_with_options());
    EXPECT_EQ(o.entry.quantity(), "3");
    EXPECT_FALSE(o.entry.reserve());
    EXPECT_EQ(o.entry.quantity(), "0");
    ASSERT_EQ(o.ui.dialogs.size(), 3u);
    for (const auto& dialog : o.ui.dialogs) {
        EXPECT_EQ(dialog.title, "D I K K A T");
        EXPECT_EQ(dialog.instruction, "Ürün Seçiniz ");
        EXPECT_EQ(dialog.content, "Hiç Bir Ürün Seçilmedi");
        EXPECT_EQ(dialog.expanded, "Hiç Ürün Seçilmediği İçin İşlem İptal Edilecek");
        EXPECT_EQ(dialog.buttons, QStringList({"Tamam"}));
    }
    // A refused add opens no screen, not even the options screen that "Extr" would show.
    EXPECT_TRUE(o.ui.screens.empty());

    // An item without a price.
    o.select("Fiyatsız");
    // The item's price is a null QVariant, so the display shows 0 and the add stops with the
    // zero-price dialog, resetting the quantity to 0.
    EXPECT_EQ(o.entry.price_text(), "0");
    o.type("2");
    EXPECT_FALSE(o.entry.add());
    EXPECT_EQ(o.entry.quantity(), "0");
    ASSERT_EQ(o.ui.dialogs.size(), 4u);
    EXPECT_EQ(o.ui.dialogs[3].instruction, "Ürünün Satış Fiyatı Sıfır");
    EXPECT_EQ(o.ui.dialogs[3].content, "Ürünün Satış Fiyatı Olmadıgı İçin İşlem Edildi");
    EXPECT_EQ(o.ui.dialogs[3].expanded, "Seçili Ürün İçin Fiyat Yönetimden Giriniz");

    EXPECT_TRUE(o.queue().isEmpty());
    EXPECT_TRUE(o.lines().isEmpty());
    EXPECT_TRUE(o.journal().isEmpty());
    EXPECT_TRUE(o.rows("SELECT * FROM Q_Mars").isEmpty());
}

// A price of -1 marks an open price: each add asks for it with an ItemPrice prompt.
TEST(OrderEntry, OpenPriceIsAskedAndACancelAddsNothing)
{
    OrderTable o;
    o.item({.name = "Balık", .price = -1.0});
    o.select("Balık");
    EXPECT_EQ(o.entry.price_text(), "-1.00");

    // Cancelling the price prompt writes nothing, and SILME_NO stays 0, so no line number is used
    // up.
    o.ui.prompt_answers = {std::nullopt};
    EXPECT_FALSE(o.entry.add());
    EXPECT_TRUE(o.lines().isEmpty());
    EXPECT_TRUE(o.queue().isEmpty());
    EXPECT_EQ(o.t.db.first("SELECT SILME_NO FROM Q_SETUP").text("SILME_NO"), "0");

    // The second add asks again; 37.5 × 2 gives the line total 75.
    o.ui.prompt_answers = {"37.5"};
    o.type("2");
    ASSERT_TRUE(o.entry.add());
    EXPECT_EQ(o.ui.prompts, std::vector<PromptMode>({PromptMode::ItemPrice, PromptMode::ItemPrice}));
    const Rows lines = o.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text("bfiyat"), "37.5");
    EXPECT_EQ(lines[0].text("total"), "75");
}

// The picked detail's FIYAT of 2 joins the unit price: 12.5 + 2 = 14.5, and 14.5 × 2 = 29 on the
// line and in the journal.
TEST(OrderEntry, OptionPriceIsAddedToTheUnitPrice)
{
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5, .code = "K1"});
    o.tt.sql("INSERT INTO Q_ITEMS_DETAYX (DETAY, FIYAT, receno) VALUES ('Kaşarlı', 2, 'K1')");
    o.ui.on_screen[Screen::oz_ekle_frm] = [&] {
        o.entry.options().pick_detail(0);
        o.entry.options().take();
    };
    o.select("Köfte");
    o.type("2");
    ASSERT_TRUE(o.entry.add_with_options());
    const Rows lines = o.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text("bfiyat"), "14.5");
    EXPECT_EQ(lines[0].text("total"), "29");
    EXPECT_EQ(lines[0].text("ozellik"), " - Kaşarlı - ");
    EXPECT_EQ(o.queue()[0].text("ozellik"), " - Kaşarlı - ");
    EXPECT_EQ(o.journal()[0].text("total"), "29.00000");
    // After the add, the taken options are cleared, so the next line starts without text and with
    // no extra price.
    EXPECT_EQ(o.entry.next_line_options().text, std::nullopt);
    EXPECT_EQ(o.entry.next_line_options().extra_price.general(), "0");
}

// A price of 0 is added as a free line, and the journal writes its total as ".00000". A price of
// -2, unlike the -1 open price, is refused with no dialog and no message.
TEST(OrderEntry, ZeroAndNegativePrices)
{
    OrderTable o;
    o.item({.name = "İkram", .price = 0.0});
    o.item({.name = "Bozuk", .price = -2.0});

    o.select("İkram");
    EXPECT_EQ(o.entry.price_text(), "0.00");
    ASSERT_TRUE(o.entry.add());
    ASSERT_EQ(o.lines().size(), 1);
    EXPECT_EQ(o.lines()[0].text("bfiyat"), "0");
    EXPECT_EQ(o.journal()[0].text("total"), ".00000");

    o.select("Bozuk");
    EXPECT_EQ(o.entry.price_text(), "-2.00");
    EXPECT_FALSE(o.entry.add());
    EXPECT_EQ(o.lines().size(), 1);
    EXPECT_TRUE(o.ui.dialogs.empty());
    EXPECT_TRUE(o.ui.messages.empty());
}

TEST(OrderEntry, FirstLineConstantAndFixedMenu)
{
    struct Case {
        double constant;
        const char* first_price;
    };
    // The constant decides only the first line's unit price. 30 gives 30, and -1 gives 0. With 0,
    // the item's own 12.5 is used. The second line is always 12.5.
    for (const Case c : {Case{30, "30"}, Case{-1, "0"}, Case{0, "12.5"}}) {
        OrderTable o;
        o.tt.sql("UPDATE Q_CONSTANT SET CONSTANT = ?", {c.constant});
        o.item({.name = "Köfte", .price = 12.5});
        ASSERT_TRUE(o.add("Köfte", "2"));
        ASSERT_TRUE(o.add("Köfte", "2"));
        const Rows lines = o.lines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].text("bfiyat"), c.first_price) << c.constant;
        // The first line's total is checked as twice its unit price, for example 2 × 30 = 60.
        EXPECT_EQ(lines[0].text("total"), num::general(2 * num::parse(c.first_price))) << c.constant;
        EXPECT_EQ(lines[1].text("bfiyat"), "12.5") << c.constant;
    }

    OrderTable o;
    // A fixed-menu item of price 40 is stored at 0, so the table's total stays 0.
    o.item({.name = "Menü", .price = 40.0, .fixed_menu = true});
    ASSERT_TRUE(o.add("Menü"));
    EXPECT_EQ(o.lines()[0].text("bfiyat"), "0");
    EXPECT_EQ(o.table_row().text("total"), "0");
}

TEST(OrderEntry, CoverChargeComesWithTheFirstMoneyOnly)
{
    OrderTable o;
    // kuv_tut of 6 is the cover charge: the first add gives 10 + 6 = 16, and the second only adds
    // its 10, giving 26.
    o.tt.sql("UPDATE Q_master_table SET kuv_tut = 6");
    o.item({.name = "Köfte", .price = 10.0});
    ASSERT_TRUE(o.add("Köfte"));
    EXPECT_EQ(o.table_row().text("subtotal"), "16");
    EXPECT_EQ(o.table_row().text("total"), "16");
    ASSERT_TRUE(o.add("Köfte"));
    EXPECT_EQ(o.table_row().text("subtotal"), "26");
    EXPECT_EQ(o.table_row().text("total"), "26");
}

TEST(OrderEntry, RemainingCount)
{
    StationConfig counting = quil::test::TestTerminal::default_station();
    // krkt "1" turns counting on for this station; free_station below uses the default and counts
    // nothing.
    counting.krkt = "1";
    OrderTable o(counting);
    o.item({.name = "Künefe", .price = 20.0, .code = "KN", .remaining = 5});
    o.item({.name = "Sütlaç", .price = 15.0, .code = "SU", .remaining = 0});
    o.item({.name = "Balık", .price = -1.0, .code = "BA", .remaining = 5});

    ASSERT_TRUE(o.add("Künefe", "4"));
    EXPECT_EQ(o.remaining("KN"), 1);
    // With 1 left, an add of 1 is refused with "Ürün Kalmadı", and no second line is written.
    EXPECT_FALSE(o.add("Künefe", "1"));
    ASSERT_EQ(o.ui.messages.size(), 1u);
    EXPECT_EQ(o.ui.messages[0].text, "Ürün Kalmadı");
    EXPECT_EQ(o.lines().size(), 1);

    // A count of 0 neither refuses the add nor changes: Sütlaç stays at 0 after 3 are added.
    ASSERT_TRUE(o.add("Sütlaç", "3"));
    EXPECT_EQ(o.remaining("SU"), 0);

    // An add that stops after the count check keeps the count.
    o.ui.prompt_answers = {"0"};
    EXPECT_FALSE(o.add("Balık", "2"));
    EXPECT_EQ(o.remaining("BA"), 5);
    o.ui.prompt_answers = {"50"};
    EXPECT_TRUE(o.add("Balık", "2"));
    EXPECT_EQ(o.remaining("BA"), 3);
    EXPECT_EQ(o.lines().size(), 3);

    // Without the station's count switch nothing is counted.
    OrderTable free_station;
    free_station.item({.name = "Künefe", .price = 20.0, .code = "KN", .remaining = 5});
    ASSERT_TRUE(free_station.add("Künefe", "4"));
    ASSERT_TRUE(free_station.add("Künefe", "4"));
    EXPECT_EQ(free_station.remaining("KN"), 5);
}

TEST(OrderEntry, CreditHallRefusesALineBeyondTheCredit)
{
    OrderTable o;
    // aqua = 1 makes this a credit hall. A subtotal of -50 is the remaining credit: the first 30
    // brings it to -20. The second would bring it to +10, so it is refused with the credit dialog
    // and nothing else changes.
    o.tt.sql("UPDATE Q_Admin SET aqua = 1");
    o.tt.sql("UPDATE Q_master_table SET subtotal = -50, total = 0");
    o.item({.name = "Kokteyl", .price = 30.0});
    ASSERT_TRUE(o.add("Kokteyl"));
    EXPECT_EQ(o.table_row().text("subtotal"), "-20");
    EXPECT_FALSE(o.add("Kokteyl"));
    ASSERT_EQ(o.ui.dialogs.size(), 1u);
    EXPECT_EQ(o.ui.dialogs[0].instruction, "KREDI YETERSIZ");
    EXPECT_EQ(o.ui.dialogs[0].content, "Kredi Bakiye Yetersiz");
    EXPECT_EQ(o.ui.dialogs[0].expanded, "KREDI YETERSIZ");
    EXPECT_EQ(o.lines().size(), 1);
    EXPECT_EQ(o.queue().size(), 1);
    EXPECT_EQ(o.journal().size(), 1);
    EXPECT_EQ(o.table_row().text("subtotal"), "-20");
}

// A reservation writes a Q_Mars row with the hall, the padded table, the item and the quantity,
// and marks the order line and the queue row as RESERVE.
TEST(OrderEntry, ReserveWritesTheCourseRequestWithTheLine)
{
    OrderTable o;
    o.item({.name = "Köfte", .price = 12.5});
    o.item({.name = "Balık", .price = -1.0});
    o.select("Köfte");
    o.type("2");
    ASSERT_TRUE(o.entry.reserve());
    const Rows mars = o.rows("SELECT * FROM Q_Mars");
    ASSERT_EQ(mars.size(), 1);
    EXPECT_EQ(mars[0].text("hall_name"), "Salon");
    EXPECT_EQ(mars[0].text("Masa"), "5    ");
    EXPECT_EQ(mars[0].text("MADI"), "Köfte");
    EXPECT_EQ(mars[0].text("adet"), "2");
    EXPECT_EQ(o.lines()[0].text("ozellik"), "RESERVE");
    EXPECT_EQ(o.queue()[0].text("ozellik"), "RESERVE");

    // "Rzv" on an empty quantity reserves one.
    o.select("Köfte");
    // No quantity was typed, so the second Q_Mars row, read in MDY_ID order, has 1.
    ASSERT_TRUE(o.entry.reserve());
    EXPECT_EQ(o.rows("SELECT * FROM Q_Mars ORDER BY MDY_ID")[1].text("adet"), "1");

    // A reservation whose add stops leaves no course request and no mark behind.
    o.select("Balık");
    o.ui.prompt_answers = {"0"};
    EXPECT_FALSE(o.entry.reserve());
    EXPECT_EQ(o.rows("SELECT * FROM Q_Mars").size(), 2);
    ASSERT_TRUE(o.add("Köfte"));
    EXPECT_EQ(o.lines()[2].text("ozellik"), "");
}

TEST(OrderEntry, KeepDropsTheQueueMarksLinesSentAndRecomputes)
{
    OrderTable o;
    // A 10% table discount: two lines of 50 make 100, and keep recomputes the subtotal to 90 with
    // indtotal 10.
    o.tt.sql("UPDATE Q_master_table SET indpercent = 10");
    o.item({.name = "Köfte", .price = 50.0});
    ASSERT_TRUE(o.add("Köfte"));
    ASSERT_TRUE(o.add("Köfte"));
    // Options taken for an add that was then cancelled wait for the next line.
    o.ui.on_screen[Screen::oz_ekle_frm] = [&] {
        o.entry.options().type_text("Acısız");
        o.entry.options().take();
    };
    o.select("Köfte");
    // Typing 11 opens the large-quantity dialog; answering 1 cancels, so the options taken for
    // this add remain in next_line_options until keep clears them.
    o.type("11");
    o.ui.dialog_answers = {1};
    ASSERT_FALSE(o.entry.add_with_options());
    ASSERT_EQ(o.entry.next_line_options().text, "Acısız");
    o.entry.keep();

    EXPECT_TRUE(o.queue().isEmpty());
    const Rows lines = o.lines();
    ASSERT_EQ(lines.size(), 2);
    for (const Row& line : lines)
        EXPECT_EQ(line.text("yaz"), "1");
    EXPECT_EQ(o.table_row().text("subtotal"), "90"); // recomputed with the table's discount
    EXPECT_EQ(o.table_row().text("indtotal"), "10");
    EXPECT_EQ(o.sends, 0);
    EXPECT_EQ(o.t.order_waiter, "");
    EXPECT_EQ(o.entry.next_line_options().text, std::nullopt);
    EXPECT_EQ(o.ui.grid_refreshes, 1);
    EXPECT_TRUE(o.entry.queue().isEmpty());
}

TEST(OrderEntry, SendRunsTheKitchenSendOnceOrTwiceThenRecomputes)
{
    // The kitchen send runs once, or twice when auto_print is set. Both runs recompute the same
    // 10% discount: 2 × 50 = 100 gives a subtotal of 90.
    for (const bool auto_print : {false, true}) {
        OrderTable o;
        o.tt.sql("UPDATE Q_Admin SET auto_print = ?", {int(auto_print)});
        o.tt.sql("UPDATE Q_master_table SET indpercent = 10");
        o.item({.name = "Köfte", .price = 50.0});
        ASSERT_TRUE(o.add("Köfte", "2"));
        o.entry.send();
        EXPECT_EQ(o.sends, auto_print ? 2 : 1);
        EXPECT_EQ(o.table_row().text("subtotal"), "90");
        EXPECT_EQ(o.t.order_waiter, "");
        EXPECT_EQ(o.entry.next_line_options().text, std::nullopt);
        EXPECT_EQ(o.ui.grid_refreshes, 1);
    }
}

// A line without options, of a group without department or category, on a table
// that nobody has signed for, stores empty texts, never NULL.
TEST(OrderEntry, EmptyTextsAreStoredEmptyNotNull)
{
    OrderTable o;
    // Group Tatlı is inserted with only an articel_id, so its department and category stay unset.
    o.tt.sql("INSERT INTO Q_Admin_Second (hall_name, GRUP, articel_id) VALUES ('Salon', 'Tatlı', 4)");
    o.item({.name = "Sütlaç", .group = "Tatlı"});
    // The prompt user and the order waiter are both cleared, so the table and the journal have no
    // waiter or user to store.
    o.t.prompt_user = {};
    o.t.order_waiter.clear();
    o.entry.show();
    o.select("Sütlaç", "Tatlı");
    ASSERT_TRUE(o.entry.add());

    const struct {
        const char* table;
        const char* column;
    } cases[] = {
        {"Q_master_delete", "ozellik"},
        {"Q_master_delete", "category"},
        {"Q_master_delete", "department"},
        {"Q_master_detay", "ozellik"},
        {"Q_master_detay", "categori"},
        {"Q_master_detay", "Department"},
        {"Q_master_detay", "fatura"},
        {"Q_master_detay", "waiter"},
        {"Q_master_table", "waiter"},
        {"Q_master_table", "waipwd"},
        {"Q_bugs", "Garson"},
        {"Q_bugs", "username"},
        {"Q_bugs", "item_trans"},
        {"Q_bugs", "bill_trans"},
    };
    // Each case counts the NULLs in one column; each count must be 0.
    for (const auto& c : cases)
        EXPECT_EQ(o.t.db
                      .first(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2 IS NULL")
                                 .arg(QLatin1String(c.table), QLatin1String(c.column)))
                      .text("n"),
                  "0")
            << c.table << "." << c.column;
}
