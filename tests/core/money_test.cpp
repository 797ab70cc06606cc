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
    EXPECT_NE(sum, Money(0.3));
    EXPECT_EQ(sum.in_general_form(), Money(0.3));
    EXPECT_EQ((Money(100) / 3).in_general_form(), Money(33.3333333333333));
    EXPECT_EQ(Money(12.5).in_general_form(), Money(12.5));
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
