// Attaching, removing and registering customer accounts.
#include "billing_fixture.h"
#include "payment/customer_accounts.h"
#include "payment/main_buttons.h"

using namespace quil;
using namespace quil::test;

namespace {

struct Customers : BillingFixture {
    // auto_ind defaults to 0, a customer without an automatic discount; the discount test passes
    // 10 and expects a 10 percent cut.
    void add_customer(const QString& number, const QString& name, const QVariant& group, double auto_ind = 0)
    {
        insert("Q_Customer", {{"HESNO", number}, {"HESADI", name}, {"Grup", group}, {"auto_ind", auto_ind}});
    }
    QStringList names(const Rows& rows)
    {
        QStringList out;
        for (const Row& row : rows)
            out << row.text("HESADI");
        return out;
    }
    QStringList stored_customers()
    {
        // Ordering by CARIHESAP_ID gives a fixed row order, so a whole list can be compared in one
        // expectation.
        return texts("SELECT * FROM Q_Customer ORDER BY CARIHESAP_ID",
                     {"HESNO", "HESADI", "Grup", "Telefon", "muhasebekodu", "ustlimit", "Adres", "Fax"});
    }
};

// The selection lists only accounts of group MUSTERI, sorted by name, and refuses a customer
// registered in the wristband pool with a message, staying open and leaving the terminal's chosen
// customer as it was.
TEST(CustomerAccounts, SelectionOffersNoCashAccountsAndRefusesWristbands)
{
    Customers f;
    f.add_customer("3", "Zeki Usta", "MUSTERI");
    f.add_customer("100", "Salon Kasası", "Kasa");
    f.add_customer("1", "Ali Bey", "MUSTERI");
    f.add_customer("2", "Bileklikli", "MUSTERI");
    // C_ID "2" matches the HESNO of the third customer added above, which puts that customer in
    // the wristband pool.
    f.insert("A_Pool", {{"C_ID", "2"}});
    // Set beforehand so the refused choice can be shown to leave the chosen customer untouched.
    f.t().selection.customer = "Önceki";
    CustomerSelection selection(f.t());

    selection.show();
    EXPECT_EQ(selection.caption(), QStringLiteral("Müşteri Seçimi"));
    // The account of group Kasa is missing, and the order is by name, not by number or by
    // insertion.
    ASSERT_EQ(f.names(selection.customers()), (QStringList{"Ali Bey", "Bileklikli", "Zeki Usta"}));

    // Index 1 of the sorted list is the customer whose number is in A_Pool, so this choice must be
    // refused.
    selection.choose(1);
    EXPECT_FALSE(selection.closed());
    EXPECT_EQ(f.t().selection.customer, QStringLiteral("Önceki"));
    ASSERT_EQ(f.tt.ui.messages.size(), 1u);
    EXPECT_EQ(f.tt.ui.messages[0].text, QStringLiteral("Bileklik Sistemine Kayıtlı Müşteriyi Burdan Seçemezsiniz"));

    // Index 2 is an ordinary customer; choosing it closes the screen and stores that name.
    selection.choose(2);
    EXPECT_TRUE(selection.closed());
    EXPECT_EQ(f.t().selection.customer, "Zeki Usta");
}

TEST(CustomerAccounts, AttachingAppliesTheCustomersDiscount)
{
    struct Case {
        const char* name;
        int choice; // -1: "&Kapat"
        const char* account;
        const char* subtotal;
    };
    const Case cases[] = {
        {"a customer with 10 %", 0, "Ali Bey", "180"},
        {"closed without a choice keeps the customer", -1, "Veli Bey", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Customers f;
        // The hall is given auto_cust_ind 1 in both cases.
        f.add_hall({{"auto_cust_ind", 1}});
        f.add_customer("1", "Ali Bey", "MUSTERI", 10);
        f.add_customer("2", "Veli Bey", "MUSTERI");
        // The table starts with the second customer attached and totals of 200.
        f.add_table("5", {{"waiter", "Ali"}, {"HESADI", "Veli Bey"}, {"total", 200}, {"subtotal", 200}});
        f.add_line("5", "Kebap", 1, 200);
        f.select("5");
        // Runs when choose_customer_account opens the customer screen and scripts what the user
        // does there: choose by index or close.
        f.tt.ui.on_screen[Screen::carisec_frm] = [&] {
            CustomerSelection selection(f.t());
            selection.show();
            if (c.choice >= 0)
                selection.choose(c.choice);
            else
                selection.close();
        };

        choose_customer_account(f.t());

        // Worked number: a customer with auto_ind 10 on a line of 200 gives 200 − 20 = 180;
        // closing without a choice keeps the attached customer and the 200.
        EXPECT_EQ(f.table_text("5", "HESADI"), c.account);
        EXPECT_EQ(f.table_text("5", "subtotal"), c.subtotal);
        // Either way the grid must be redrawn at least once.
        EXPECT_GE(f.tt.ui.grid_refreshes, 1);
    }
}

// cancel_account detaches the customer and drops its discount and the service charge: the stored
// 270 after a 30 discount and the service of 4 become subtotal and total of 300, with every
// discount and service column zero.
TEST(CustomerAccounts, CariIptalRemovesCustomerDiscountAndService)
{
    Customers f;
    f.add_hall();
    f.add_customer("1", "Ali Bey", "MUSTERI");
    f.add_table("5", {{"waiter", "Ali"},
                      {"HESADI", "Ali Bey"},
                      {"total", 300},
                      {"subtotal", 270},
                      {"indpercent", 10},
                      {"indtotal", 30},
                      {"servtotal", 4}});
    f.add_line("5", "Kebap", 2, 300);
    f.select("5");
    CustomerSelection selection(f.t());
    selection.show();

    selection.cancel_account();

    const Row row = f.table_row("5");
    EXPECT_EQ(row.text("HESADI"), "");
    EXPECT_EQ(row.text("subtotal"), "300");
    EXPECT_EQ(row.text("total"), "300");
    // servpercent was never set but is checked as well, so cancelling zeroes all four columns.
    for (const char* column : {"indpercent", "indtotal", "servpercent", "servtotal"})
        EXPECT_EQ(row.text(column), "0") << column;
    EXPECT_EQ(f.t().selection.customer, "");
    EXPECT_TRUE(selection.closed());
}

// A table with no lines opens no customer screen at all.
TEST(CustomerAccounts, AttachNeedsATableWithLines)
{
    Customers f;
    f.add_hall();
    f.add_table("5");
    f.select("5");
    choose_customer_account(f.t());
    EXPECT_TRUE(f.tt.ui.screens.empty());
}

// Storing a new customer: HESNO and Telefon take the phone, or the name when there is no phone;
// muhasebekodu takes the phone only with the chk1 mark; ustlimit is -1; Adres comes from ad1; kod
// is not stored.
TEST(CustomerAccounts, NewCustomerRules)
{
    struct Case {
        const char* name;
        NewCustomer::Fields fields;
        NewCustomer::Result result;
        QStringList stored; // HESNO|HESADI|Grup|Telefon|muhasebekodu|ustlimit|Adres|Fax
        const char* message;
    };
    const QString long_name = "Karadeniz Balıkçılık Ltd"; // 24 characters
    const Case cases[] = {
        {"with a phone",
         {.kod = "K1", .unv = "Ayşe Hanım", .tel = "05321112233", .ad1 = "Moda"},
         NewCustomer::Result::Stored,
         {"05321112233|Ayşe Hanım|MUSTERI|05321112233|05321112233|-1|Moda|"},
         nullptr},
        {"without a phone",
         {.unv = "Ayşe Hanım"},
         NewCustomer::Result::Stored,
         {"Ayşe Hanım|Ayşe Hanım|MUSTERI|Ayşe Hanım||-1||"},
         nullptr},
        {"without the accounting-code mark",
         {.unv = "Can", .tel = "0555", .chk1 = false},
         NewCustomer::Result::Stored,
         {"0555|Can|MUSTERI|0555||-1||"},
         nullptr},
        {"a long name with a phone",
         {.unv = long_name, .tel = "0555"},
         NewCustomer::Result::Stored,
         {"0555|" + long_name + "|MUSTERI|0555|0555|-1||"},
         nullptr},
        {"no name", {.tel = "0555"}, NewCustomer::Result::NameMissing, {}, nullptr},
        {"a long name without a phone",
         {.unv = long_name},
         NewCustomer::Result::NameTooLong,
         {},
         "Telefonu Girilmeyen Müşterinin Adı 20 Karakterden Uzun Olamaz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Customers f;
        NewCustomer customer(f.t());
        customer.show();
        // Fields are set after show, because each show empties them.
        customer.fields = c.fields;

        EXPECT_EQ(customer.add(), c.result);

        // Refused cases expect an empty customer table: nothing is stored.
        EXPECT_EQ(f.stored_customers(), c.stored);
        // Only the long name without a phone shows a message; a missing name is refused silently.
        EXPECT_EQ(f.tt.ui.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(f.tt.ui.messages[0].text, QString::fromUtf8(c.message));
        }
        if (c.result == NewCustomer::Result::Stored) {
            EXPECT_EQ(customer.fields.unv, "") << "the name is cleared for the next one";
            // The Telefon column of the stored row: in the case without a phone it holds the name,
            // so the phone field must then hold the name too.
            EXPECT_EQ(customer.fields.tel, c.stored[0].section('|', 3, 3)) << "the phone field is kept";
        } else {
            // After a refusal the name stays in the field so it can be corrected.
            EXPECT_EQ(customer.fields.unv, c.fields.unv);
        }
    }
}

// A name already in Q_Customer is refused with NameTaken, no message and no new row.
TEST(CustomerAccounts, ExistingNameIsNotStoredAgain)
{
    Customers f;
    f.add_customer("1", "Ali Bey", "MUSTERI");
    NewCustomer customer(f.t());
    customer.show();
    customer.fields.unv = "Ali Bey";
    customer.fields.tel = "0555";
    EXPECT_EQ(customer.add(), NewCustomer::Result::NameTaken);
    EXPECT_EQ(f.stored_customers().size(), 1);
    EXPECT_TRUE(f.tt.ui.messages.empty());

    customer.show();
    EXPECT_TRUE(customer.fields.unv.isEmpty() && customer.fields.tel.isEmpty()) << "each showing starts empty";
}

// new_customer opens the new-customer screen; once it returns, the selection reloads its list with
// the stored customer and stays open.
TEST(CustomerAccounts, NewCustomerFromTheSelectionAppearsInTheList)
{
    Customers f;
    f.add_customer("1", "Ali Bey", "MUSTERI");
    CustomerSelection selection(f.t());
    selection.show();
    f.tt.ui.on_screen[Screen::yenimusteri_frm] = [&] {
        NewCustomer customer(f.t());
        customer.show();
        customer.fields.unv = "Berk";
        customer.add();
    };
    selection.new_customer();
    EXPECT_EQ(f.names(selection.customers()), (QStringList{"Ali Bey", "Berk"}));
    EXPECT_FALSE(selection.closed());
}

} // namespace
