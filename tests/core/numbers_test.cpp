/*
 * Pins the exact text of the num helpers: general formatting of doubles, strict parsing into
 * double and int that throws ConversionError on bad text, and the fixed patterns for money,
 * amounts and padded fields. Each case compares whole strings, so any change to rounding, grouping
 * or padding fails here.
 */
#include "core/error.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

using namespace quil;

TEST(Numbers, GeneralForm)
{
    // The cases show general keeping 15 significant digits: 0.1 + 0.2 comes out as "0.3", and 100
    // / 3 as "33.3333333333333". 0.00001 stays decimal while 0.000001 switches to "1E-6", 1e15
    // prints as "1E15", and -0.0 prints as "0".
    const std::vector<std::pair<double, QString>> cases = {{0, "0"},
                                                           {12, "12"},
                                                           {12.5, "12.5"},
                                                           {-3.25, "-3.25"},
                                                           {0.1 + 0.2, "0.3"},
                                                           {100.0 / 3, "33.3333333333333"},
                                                           {1234567.891, "1234567.891"},
                                                           {0.00001, "0.00001"},
                                                           {0.000001, "1E-6"},
                                                           {1e15, "1E15"},
                                                           {-0.0, "0"},
                                                           {29.0, "29"},
                                                           {7.5, "7.5"}};
    // The value is streamed with a failure so the failing case can be told apart.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(num::general(value), text) << value;
}

TEST(Numbers, ParseAcceptsNumberTextsOnly)
{
    EXPECT_DOUBLE_EQ(num::parse("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(num::parse("-3"), -3);
    // A trailing dot is accepted here, unlike parse_int below.
    EXPECT_DOUBLE_EQ(num::parse("2."), 2);
    // Empty and blank text, a comma decimal, letters, two dots and a hex prefix must each throw,
    // not yield zero.
    for (const QString bad : {"", " ", "12,5", "abc", "1.2.3", "0x10"})
        EXPECT_THROW(num::parse(bad), ConversionError) << bad.toStdString();
}

TEST(Numbers, WholeNumbersAllowLeadingBlanksOnly)
{
    EXPECT_EQ(num::parse_int("6"), 6);
    EXPECT_EQ(num::parse_int("  8"), 8);
    // Only leading blanks pass: a trailing blank, empty text, "2." and letters all throw.
    for (const QString bad : {"6 ", "", "2.", "x"})
        EXPECT_THROW(num::parse_int(bad), ConversionError) << bad.toStdString();
}

TEST(Numbers, Patterns)
{
    // money groups thousands with commas and always keeps two decimals, rounding -1234567.456 to
    // "-1,234,567.46".
    EXPECT_EQ(num::money(1125), "1,125.00");
    EXPECT_EQ(num::money(0), "0.00");
    EXPECT_EQ(num::money(-1234567.456), "-1,234,567.46");
    EXPECT_EQ(num::money(12.5), "12.50");
    EXPECT_EQ(num::fixed2(10), "10.00");
    EXPECT_EQ(num::upto2(3), "3");
    EXPECT_EQ(num::upto2(2.5), "2.5");
    EXPECT_EQ(num::grouped_upto2(1234.5), "1,234.5");
    EXPECT_EQ(num::amount(12.5), "12.50000");
    // amount keeps five decimals and drops the zero before the point for values under one, for
    // negatives too.
    EXPECT_EQ(num::amount(0.5), ".50000");
    EXPECT_EQ(num::amount(29), "29.00000");
    EXPECT_EQ(num::amount(-0.5), "-.50000");
    EXPECT_EQ(num::field("2", 4), "   2");
    // field right-aligns to the width and never cuts: "12345" stays whole in a width of 4.
    EXPECT_EQ(num::field("12345", 4), "12345");
}
