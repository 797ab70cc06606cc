#pragma once

#include <QString>
#include <compare>

namespace quil {

// An amount of money, kept apart from texts and plain numbers at compile time:
// a Money is made explicitly from a number, adds and subtracts only with Money,
// scales by plain numbers (percentages, quantities) and prints itself in the
// terminal's number forms.
//
// It wraps the double the database's float columns hold, not integer cents.
// The terminal stores computed amounts as they come out of the arithmetic
// (a 7% discount on 33.33 is stored as 2.3331, a price as 12.34567 with five
// decimals), and the bill, ticket and receipt texts round each amount only when
// they print it. Cents would round those amounts before they are stored or
// summed and change stored values and printed totals; a double taken from and
// given back to the column keeps every one of them exactly as it is.
//
// Decisions never look at the double itself, which carries the binary noise of
// the arithmetic (ten times 0.10 added up is 0.9999999999999999, a database's sum
// of 1000 lines of 19.99 is 19990.0000000001). Two amounts compare on their
// general form, the decimal text of 15 significant digits they are stored as; a
// rule about what a person reads on the bill compares whole cents (is_zero(),
// in_whole_cents()).
class Money final {
public:
    constexpr Money() = default;
    constexpr explicit Money(double value) : value_(value) {}

    constexpr double value() const { return value_; }
    // Nothing to pay or to print: the amount is 0.00 in whole cents. The rest of a
    // sum that should come to nothing (0.1 + 0.2 - 0.3) is zero too.
    bool is_zero() const;

    constexpr Money operator+(Money other) const { return Money(value_ + other.value_); }
    constexpr Money operator-(Money other) const { return Money(value_ - other.value_); }
    constexpr Money operator*(double factor) const { return Money(value_ * factor); }
    constexpr Money operator/(double divisor) const { return Money(value_ / divisor); }

    // On the general forms: 0.1 + 0.2 equals 0.3.
    bool operator==(const Money& other) const;
    std::partial_ordering operator<=>(const Money& other) const;

    // The amount its general number text reads back as (15 significant digits):
    // a computed amount once it has been written as a number text and read again.
    Money in_general_form() const;
    // The amount its five-decimal text reads back as: a line amount as it is stored.
    Money in_five_decimals() const;
    // The amount in whole cents, rounded as it prints ("#0.00"): what a threshold,
    // an amount due or a balance is decided on.
    Money in_whole_cents() const;

    QString grouped() const;       // "#,##0.00": 1,125.00
    QString fixed2() const;        // "#0.00": 1125.00
    QString upto2() const;         // "#0.##": 1125, 12.5
    QString grouped_upto2() const; // "#,##0.##": 1,125, 12.5
    QString general() const;       // general number form: 1125, 12.5, 33.3333333333333
    QString five_decimals() const; // "##.##0.00": 12.50000, .50000

private:
    double value_ = 0;
};

} // namespace quil
