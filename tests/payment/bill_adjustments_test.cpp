// Discount, covers and cover price of the selected table.
#include "billing_fixture.h"
#include "payment/amount_entry.h"
#include "payment/main_buttons.h"
#include "prompt/code_prompt.h"

using namespace quil;
using namespace quil::test;

namespace {

// Extends BillingFixture with a table-5 setup, a scripted amount entry, and readers for discount
// markers and journal rows.
struct Adjustments : BillingFixture {
    // Table 5 with lines worth 250 in all.
    void occupied_table(QVariantMap columns = {})
    {
        // The waiter is always Ali, even when passed in. Total and subtotal default to 250 only
        // when the caller gives none.
        columns.insert("waiter", "Ali");
        if (!columns.contains("total"))
            columns.insert("total", 250);
        if (!columns.contains("subtotal"))
            columns.insert("subtotal", 250);
        add_table("5", columns);
        // Two lines of 200 and 50 make the 250 the defaults assume.
        add_line("5", "Kebap", 2, 200);
        add_line("5", "Ayran", 2, 50);
    }

    // Plays the user's part on the amount-entry screen whenever it is shown: the
    // keys of `typed`, then OK, or "Vazgeç" when `cancel`.
    void amount_entry_answers(const QString& typed, bool cancel = false)
    {
        // Captures `typed` and `cancel` by value, because the hook outlives this call. Each
        // showing builds a fresh AmountEntry, presses each character, then OK or cancel, and
        // returns the entry's answer.
        tt.ui.on_amount_entry = [this, typed, cancel] {
            AmountEntry entry(t());
            entry.show();
            EXPECT_EQ(entry.caption(), QStringLiteral("indirim Oranını Giriniz"));
            for (QChar c : typed)
                entry.display().press(QString(c));
            if (cancel)
                entry.cancel();
            else
                entry.ok();
            EXPECT_TRUE(entry.closed());
            return entry.answer();
        };
    }

    QStringList markers()
    {
        // texts joins the listed columns of each row with "|", as in "Veli|Salon|6".
        return texts("SELECT * FROM Q_disc_mdy ORDER BY auto_no", {"waiter", "hall_name", "masa"});
    }
    QStringList journal()
    {
        return texts("SELECT * FROM Q_bugs ORDER BY B_ID", {"sebep", "URUN_ADI", "ADET", "deta", "masa", "username"});
    }
};

TEST(BillAdjustments, DiscountOnTheTableReplacesItsMarkerAndJournalsTheTable)
{
    Adjustments f;
    f.add_hall();
    f.occupied_table({{"adisyaz", 1}});
    // An old marker for table 5 and one for table 6. The discount replaces only table 5's, with
    // one for the current user "Kasa 1" that lists after Veli's.
    f.insert("Q_disc_mdy", {{"waiter", "Eski"}, {"hall_name", BillingFixture::kHall}, {"masa", "5"}});
    f.insert("Q_disc_mdy", {{"waiter", "Veli"}, {"hall_name", BillingFixture::kHall}, {"masa", "6"}});
    f.select("5");
    // The journal row expected below names the table in URUN_ADI, not this leftover "Ayran".
    f.t().journal.item_text = "Ayran"; // an earlier act's item
    f.t().refresh_timer_on = true;
    f.amount_entry_answers("10");
    // Wraps the scripted answer, captured by copy, to check that the refresh timer is off while
    // the amount is typed.
    f.tt.ui.on_amount_entry = [&f, play = f.tt.ui.on_amount_entry] {
        EXPECT_FALSE(f.t().refresh_timer_on) << "the grid rests while the amount is typed";
        return play();
    };

    enter_discount(f.t());

    const Row row = f.table_row("5");
    // 10% of 250 is 25, so subtotal drops to 225, and adisyaz returns to 0.
    EXPECT_EQ(row.text("indpercent"), "10");
    EXPECT_EQ(row.text("indtotal"), "25");
    EXPECT_EQ(row.text("adisyaz"), "0");
    EXPECT_EQ(row.text("subtotal"), "225");
    EXPECT_EQ(f.markers(), (QStringList{"Veli|Salon|6", "Kasa 1|Salon|5"}));
    EXPECT_EQ(f.journal(), QStringList{"indirim yüzde|P.O.S.: Salon MasaNo:5|10||5|Kasa 1"});
    EXPECT_TRUE(f.tt.ui.prompts.empty());
    EXPECT_TRUE(f.t().refresh_timer_on);
    EXPECT_EQ(f.t().selection.discount, Money(25)) << "the bills see the new figures";
}

TEST(BillAdjustments, ManagerPasswordGuardsTheDiscount)
{
    struct Case {
        const char* name;
        QStringList typed; // on the manager's prompt
        bool entry_shown;
        const char* indpercent;
        const char* marker;
        const char* reason;
    };
    // The Admin user's code lets the amount entry run. A Garson's code is refused, and after the
    // cancel no entry shows, indpercent goes from 5 to 0, the marker goes and "indirim geri" is
    // journaled.
    const Case cases[] = {
        {"the manager grants it", {"9999", "OK"}, true, "15", "Müdür|Salon|5", "indirim yüzde"},
        {"a waiter's code is refused, then cancelled", {"1111", "OK", "Vazgeç"}, false, "0", nullptr, "indirim geri"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adjustments f;
        // ask_disc 1 puts the manager prompt before the amount entry.
        f.add_hall({{"ask_disc", 1}});
        f.occupied_table({{"indpercent", 5}});
        f.insert("Q_Userkontrol", {{"username", "Müdür"}, {"pwd", "9999"}, {"bolum", "Admin"}});
        f.insert("Q_Userkontrol", {{"username", "Ali"}, {"pwd", "1111"}, {"bolum", "Garson"}});
        f.insert("Q_disc_mdy", {{"waiter", "Eski"}, {"hall_name", BillingFixture::kHall}, {"masa", "5"}});
        f.select("5");
        f.amount_entry_answers("15");
        CodePrompt prompt(f.t());
        f.tt.ui.on_prompt = [&](PromptMode mode) {
            EXPECT_EQ(mode, PromptMode::AdminDiscount);
            prompt.set_mode(mode);
            prompt.show();
            for (const QString& entry : c.typed) {
                if (entry == "OK")
                    prompt.ok();
                else if (entry == QStringLiteral("Vazgeç"))
                    prompt.cancel();
                else
                    for (QChar ch : entry)
                        prompt.display().press(QString(ch));
            }
            // Queues what the prompt screen returned, as the answer the caller reads.
            f.tt.ui.prompt_answers.push_back(prompt.answer());
        };

        enter_discount(f.t());

        // amount_entries counts how often the amount-entry screen was shown.
        EXPECT_EQ(f.tt.ui.amount_entries, c.entry_shown ? 1 : 0);
        EXPECT_EQ(f.table_text("5", "indpercent"), c.indpercent);
        EXPECT_EQ(f.markers(), c.marker ? QStringList{c.marker} : QStringList{});
        ASSERT_EQ(f.journal().size(), 1);
        EXPECT_TRUE(f.journal()[0].startsWith(c.reason));
    }
}

TEST(BillAdjustments, AmountEntryChecksThePercentage)
{
    struct Case {
        QString value;
        const char* refusal; // nullptr: the screen closes
    };
    // Accepted: 0 up to just under 100. Refused: 100 and above, and anything below 0.
    const Case cases[] = {
        {"99.99", nullptr},
        {"0", nullptr},
        {"100", "Oran  100 ve 100 den Büyük Olamaz "},
        {"250", "Oran  100 ve 100 den Büyük Olamaz "},
        {"-5", "Oran 0 ve 0 dan Küçük Olamaz "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        TestTerminal tt;
        AmountEntry entry(tt.t());
        entry.show();
        entry.display().set_text(c.value);
        entry.ok();
        // A refused value keeps the screen open, yet its answer is still the typed text.
        EXPECT_EQ(entry.closed(), c.refusal == nullptr);
        EXPECT_EQ(entry.answer(), c.value);
        if (!c.refusal) {
            EXPECT_TRUE(tt.ui.dialogs.empty());
            continue;
        }
        ASSERT_EQ(tt.ui.dialogs.size(), 1u);
        const Ui::TaskDialog& dialog = tt.ui.dialogs[0];
        EXPECT_EQ(dialog.title, "D I K K A T");
        EXPECT_EQ(dialog.instruction, c.refusal);
        EXPECT_EQ(dialog.content, "İndirim Oranı Hatalı");
        EXPECT_EQ(dialog.expanded, "İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek");
        EXPECT_EQ(dialog.buttons, QStringList{"Tamam"});
    }
}

TEST(BillAdjustments, AmountEntryKeysShowAndLimit)
{
    Adjustments f;
    AmountEntry entry(f.t());
    // Before the first showing the caption is the screen's own title. Showing changes it.
    EXPECT_EQ(entry.caption(), QStringLiteral("İndirim Tutarı")) << "the screen's title before it is shown";
    entry.display().set_text("42");
    entry.show();
    EXPECT_EQ(entry.display().text(), "0") << "each showing starts from 0";
    EXPECT_EQ(entry.caption(), QStringLiteral("indirim Oranını Giriniz"));
    // "00" types two characters. After "12.5003456" the display holds ten, so the 7 and 8 are
    // dropped.
    for (const char* key : {"1", "2", ".", "5", "00", "3", "4", "5", "6", "7", "8"})
        entry.display().press(key);
    EXPECT_EQ(entry.display().text(), "12.5003456") << "ten characters at most";
    entry.display().back();
    EXPECT_EQ(entry.display().text(), "12.500345");
    entry.ok();
    EXPECT_TRUE(entry.closed());
    EXPECT_EQ(entry.answer(), "12.500345") << "the typed text, as the journal keeps it";
    entry.show();
    entry.display().press("7");
    // Cancel resets the display to "0" and leaves no answer.
    entry.cancel();
    EXPECT_EQ(entry.display().text(), "0");
    EXPECT_EQ(entry.answer(), std::nullopt);
}

TEST(BillAdjustments, CancellingTheAmountEntryRemovesTheDiscount)
{
    Adjustments f;
    f.add_hall();
    // An existing 10% discount of 30 with a subtotal of 220. Cancelling zeroes every discount
    // field, and the subtotal returns to the lines' 250.
    f.occupied_table({{"indpercent", 10}, {"indtotal", 30}, {"manindyuz", 5}, {"subtotal", 220}, {"adisyaz", 1}});
    f.insert("Q_disc_mdy", {{"waiter", "Müdür"}, {"hall_name", BillingFixture::kHall}, {"masa", "5"}});
    f.select("5");
    f.amount_entry_answers("20", true);

    enter_discount(f.t());

    const Row row = f.table_row("5");
    for (const char* column : {"indpercent", "indtotal", "manindyuz", "adisyaz"})
        EXPECT_EQ(row.text(column), "0") << column;
    EXPECT_EQ(row.text("subtotal"), "250");
    EXPECT_TRUE(f.markers().isEmpty());
    EXPECT_EQ(f.journal(), QStringList{"indirim geri|P.O.S.: Salon MasaNo:5|||5|Kasa 1"});
}

TEST(BillAdjustments, NothingHappensWithoutATableWithLines)
{
    Adjustments f;
    f.add_hall({{"onodeme", 1}});
    f.add_table("5", {{"total", 80}, {"subtotal", 80}});
    // None of the three actions may do anything here. Cover price is also tried with no table
    // selected.
    f.select("5"); // a table without lines
    f.amount_entry_answers("10");
    f.tt.ui.prompt_answers = {"4", "3"};
    // The snapshot taken before the actions must equal the one taken after them.
    const QStringList before = f.snapshot();

    enter_discount(f.t());
    enter_covers(f.t());
    f.t().selection.table.clear();
    enter_cover_price(f.t());

    EXPECT_EQ(f.tt.ui.amount_entries, 0);
    EXPECT_TRUE(f.tt.ui.prompts.empty());
    EXPECT_EQ(f.snapshot(), before);
}

TEST(BillAdjustments, CoversTakeThePricePerCover)
{
    struct Case {
        const char* name;
        QVariant kuverfiyat;
        QVariant harici_kuv_tut;
        std::optional<QString> answer; // nothing: cancelled
        const char* kuv_tut;
        const char* pax;
        const char* subtotal;
    };
    // Subtotal is total 90 plus covers. The hall price 5 × 4 gives 20, so 110. A hall price of 0
    // or NULL falls back to the table's harici_kuv_tut: 7.5 × 2 = 15 gives 105, and 2.5 × 2 = 5
    // gives 95. With no price, covers cost 0. Cancelling keeps kuv_tut 10 and pax 1.
    const Case cases[] = {
        {"hall price", 5, 7.5, "4", "20", "4", "110"},
        {"table's own price", 0, 7.5, "2", "15", "2", "105"},
        {"hall without a price", QVariant(), 2.5, "2", "5", "2", "95"},
        {"no price at all", 0, 0, "3", "0", "3", "90"},
        {"no price stored", 0, QVariant(), "3", "0", "3", "90"},
        {"cancelled", 5, 0, std::nullopt, "10", "1", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adjustments f;
        f.add_hall({{"kuverfiyat", c.kuverfiyat}});
        f.add_table("5", {{"waiter", "Ali"},
                          {"subtotal", 100},
                          {"total", 90},
                          {"kuv_tut", 10},
                          {"pax", 1},
                          {"harici_kuv_tut", c.harici_kuv_tut}});
        f.add_line("5", "Kebap", 1, 90);
        f.select("5");
        // One scripted answer for the single covers prompt. An empty optional plays a cancel.
        f.tt.ui.prompt_answers = {c.answer};

        enter_covers(f.t());

        EXPECT_EQ(f.tt.ui.prompts, std::vector<PromptMode>{PromptMode::Covers});
        const Row row = f.table_row("5");
        EXPECT_EQ(row.text("kuv_tut"), c.kuv_tut);
        EXPECT_EQ(row.text("pax"), c.pax);
        EXPECT_EQ(row.text("subtotal"), c.subtotal);
    }
}

TEST(BillAdjustments, CoverPriceOnlyWhereAdvancePaymentsAreOn)
{
    struct Case {
        const char* name;
        int onodeme;
        std::optional<QString> answer; // nothing: cancelled
        bool asked;
        const char* kuv_tut;
        const char* harici_kuv_tut;
        const char* subtotal;
    };
    // 2.5 per cover for the table's 4 covers gives 10, so subtotal 100 + 10 = 110. Cancelling
    // zeroes price and cover total, giving 100. Without onodeme nothing is asked and the row keeps
    // 6, 1.5 and 106.
    const Case cases[] = {
        {"price 2.5 for 4 covers", 1, "2.5", true, "10", "2.5", "110"},
        {"cancelled: back to no price", 1, std::nullopt, true, "0", "0", "100"},
        {"hall without advance payments", 0, "2.5", false, "6", "1.5", "106"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adjustments f;
        f.add_hall({{"onodeme", c.onodeme}});
        f.add_table("5", {{"waiter", "Ali"},
                          {"subtotal", 106},
                          {"total", 100},
                          {"kuv_tut", 6},
                          {"pax", 4},
                          {"harici_kuv_tut", 1.5}});
        f.add_line("5", "Kebap", 1, 100);
        f.select("5");
        f.tt.ui.prompt_answers = {c.answer};

        enter_cover_price(f.t());

        EXPECT_EQ(f.tt.ui.prompts,
                  c.asked ? std::vector<PromptMode>{PromptMode::CoverPrice} : std::vector<PromptMode>{});
        const Row row = f.table_row("5");
        EXPECT_EQ(row.text("kuv_tut"), c.kuv_tut);
        EXPECT_EQ(row.text("harici_kuv_tut"), c.harici_kuv_tut);
        EXPECT_EQ(row.text("subtotal"), c.subtotal);
    }
}

} // namespace
