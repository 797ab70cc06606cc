#include "core/money.h"

#include <gtest/gtest.h>
#include <type_traits>

using namespace quil;

// Money prints in the terminal's number forms and computes as the float columns
// do: a discount of 7 per cent on 33.33 is 2.3331, not a rounded 2.33.
TEST(Money, FormsAndArithmeticKeepTheStoredValues)
{
    const Money discount = Money(33.33) / 100 * 7;
    EXPECT_EQ(discount.general(), "2.3331");
    EXPECT_EQ(discount.grouped(), "2.33");
    EXPECT_EQ((Money(0.1) + Money(0.2)).general(), "0.3");
    EXPECT_EQ((Money(1250) - Money(100)).grouped(), "1,150.00");
    EXPECT_EQ((Money(10) - Money(1234.5)).grouped(), "-1,224.50");

    struct Case {
        double value;
        QString grouped, fixed2, upto2, grouped_upto2, five_decimals;
    };
    const Case cases[] = {
        {1125, "1,125.00", "1125.00", "1125", "1,125", "1125.00000"},
        {12.5, "12.50", "12.50", "12.5", "12.5", "12.50000"},
        {0.5, "0.50", "0.50", "0.5", "0.5", ".50000"},
        {12.34567, "12.35", "12.35", "12.35", "12.35", "12.34567"},
        {0, "0.00", "0.00", "0", "0", ".00000"},
    };
    for (const Case& c : cases) {
        const Money m(c.value);
        EXPECT_EQ(m.grouped(), c.grouped) << c.value;
        EXPECT_EQ(m.fixed2(), c.fixed2) << c.value;
        EXPECT_EQ(m.upto2(), c.upto2) << c.value;
        EXPECT_EQ(m.grouped_upto2(), c.grouped_upto2) << c.value;
        EXPECT_EQ(m.five_decimals(), c.five_decimals) << c.value;
    }
    EXPECT_TRUE(Money().is_zero());
    EXPECT_LT(Money(2), Money(3));
}

// A computed amount once written as a number text and read again: what the
// recalculation stores and reads back between its steps.
TEST(Money, InGeneralFormIsWhatItsTextReadsBack)
{
    const Money sum = Money(0.1) + Money(0.2);
    EXPECT_NE(sum.value(), 0.3);
    EXPECT_EQ(sum.in_general_form().value(), 0.3);
    EXPECT_EQ((Money(100) / 3).in_general_form().value(), 33.3333333333333);
    EXPECT_EQ(Money(12.5).in_general_form().value(), 12.5);
    // Line amounts are stored in the five-decimal form.
    EXPECT_EQ((Money(12.34567) * 3).in_five_decimals().value(), 37.03701);
    EXPECT_EQ((Money(-0.1) / 3).in_five_decimals().value(), -0.03333);
}

// Every amount form rounds the amount as a person reads it: its decimal text of
// 15 significant digits, half away from zero. The double of 1.005 lies just
// below the half and once printed 1.00.
TEST(Money, HalfCentsRoundUpOnEveryForm)
{
    struct Case {
        const char* what;
        Money amount;
        QString grouped, fixed2, upto2, grouped_upto2;
    };
    const Case cases[] = {
        {"1.005", Money(1.005), "1.01", "1.01", "1.01", "1.01"},
        {"2.675", Money(2.675), "2.68", "2.68", "2.68", "2.68"},
        {"1.045", Money(1.045), "1.05", "1.05", "1.05", "1.05"},
        {"0.125", Money(0.125), "0.13", "0.13", "0.13", "0.13"},
        {"10.005", Money(10.005), "10.01", "10.01", "10.01", "10.01"},
        {"8.325", Money(8.325), "8.33", "8.33", "8.33", "8.33"},
        {"10% service on 150.05", (Money(150.05) / 100 * 10).in_general_form(), "15.01", "15.01", "15.01", "15.01"},
        {"negative", Money(-1.005), "-1.01", "-1.01", "-1.01", "-1.01"},
        {"carried into the units", Money(0.995), "1.00", "1.00", "1", "1"},
        {"carried into a group", Money(-999.995), "-1,000.00", "-1000.00", "-1000", "-1,000"},
        {"below the half in 15 digits", Money(1.00499999999999), "1.00", "1.00", "1", "1"},
        {"large, carried into a new group", Money(999999999999.995), "1,000,000,000,000.00", "1000000000000.00",
         "1000000000000", "1,000,000,000,000"},
        {"over 1e12", Money(1234567890123.455), "1,234,567,890,123.46", "1234567890123.46", "1234567890123.46",
         "1,234,567,890,123.46"},
        {"exponent form, large", Money(1.5e15), "1,500,000,000,000,000.00", "1500000000000000.00", "1500000000000000",
         "1,500,000,000,000,000"},
        {"exponent form, tiny", Money(0.1) + Money(0.2) - Money(0.3), "0.00", "0.00", "0", "0"},
        {"a tiny negative has no sign", Money(-0.004), "0.00", "0.00", "0", "0"},
        {"half a cent", Money(-0.005), "-0.01", "-0.01", "-0.01", "-0.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.amount.grouped(), c.grouped);
        EXPECT_EQ(c.amount.fixed2(), c.fixed2);
        EXPECT_EQ(c.amount.upto2(), c.upto2);
        EXPECT_EQ(c.amount.grouped_upto2(), c.grouped_upto2);
    }
    // The stored forms stay as they were: the general form, and five decimals
    // rounded from the double (a line amount of 1.234565 stays 1.23456).
    EXPECT_EQ(Money(1.005).general(), "1.005");
    EXPECT_EQ(Money(1.234565).five_decimals(), "1.23456");
}

// Decisions compare the amounts a person reads, not the binary noise of the
// arithmetic: equality and order on the general form, zero in whole cents.
TEST(Money, ComparisonsLookAtTheDecimalForm)
{
    Money ten_dimes;
    for (int i = 0; i < 10; ++i)
        ten_dimes = ten_dimes + Money(0.10);
    ASSERT_NE(ten_dimes.value(), 1.0);
    const Money nothing_left = Money(0.1) + Money(0.2) - Money(0.3);
    ASSERT_EQ(nothing_left.general(), "5.55111512312578E-17");
    const Money summed_by_sqlite(19990.000000000135); // SUM of 1000 lines of 19.99

    EXPECT_EQ(ten_dimes, Money(1.00));
    EXPECT_LE(ten_dimes, Money(1.00));
    EXPECT_GE(ten_dimes, Money(1.00));
    EXPECT_EQ(Money(0.1) + Money(0.2), Money(0.3));
    EXPECT_TRUE(nothing_left.is_zero());
    EXPECT_TRUE(Money(-0.004).is_zero());
    EXPECT_FALSE(Money(0.005).is_zero());
    EXPECT_FALSE(Money(-0.005).is_zero());
    EXPECT_TRUE(Money().is_zero());
    // The general form keeps what the sum carries; whole cents do not.
    EXPECT_GT(summed_by_sqlite, Money(19990));
    EXPECT_EQ(summed_by_sqlite.in_whole_cents(), Money(19990));
    EXPECT_EQ(Money(2.675).in_whole_cents().value(), 2.68);
    EXPECT_LT(Money(12.34566), Money(12.34567));
    EXPECT_LT(Money(-1), Money());
}

// Money and plain numbers (quantities, percentages) do not mix without saying so:
// an amount scales by a number, and adds to and compares with amounts only.
template <typename A, typename B>
concept Adds = requires(A a, B b)
{
    a + b;
};
template <typename A, typename B>
concept Compares = requires(A a, B b)
{
    a < b;
};
template <typename A, typename B>
concept Scales = requires(A a, B b)
{
    a* b;
    a / b;
};
static_assert(!std::is_convertible_v<double, Money>);
static_assert(!std::is_convertible_v<Money, double>);
static_assert(!Adds<Money, double> && !Adds<double, Money> && Adds<Money, Money>);
static_assert(!Compares<Money, double> && Compares<Money, Money>);
static_assert(Scales<Money, double> && !Scales<Money, Money>);
