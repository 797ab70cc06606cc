/*
 * Implements Money's comparisons and printed forms by delegating to the num helpers; each rounded
 * amount is the matching number text parsed back into a double.
 */
#include "core/money.h"

#include "core/numbers.h"

namespace quil {

// Zero is decided on whole cents, so 0.004 becomes 0.00 and counts as zero.
bool Money::is_zero() const { return in_whole_cents().value_ == 0.0; }

// Equality and ordering both use the general form so they agree: 0.1 + 0.2 equals 0.3 and neither
// is less than the other.
bool Money::operator==(const Money& other) const { return in_general_form().value_ == other.in_general_form().value_; }

std::partial_ordering Money::operator<=>(const Money& other) const
{
    return in_general_form().value_ <=> other.in_general_form().value_;
}

Money Money::in_general_form() const { return Money(num::in_general_form(value_)); }
Money Money::in_five_decimals() const { return Money(num::parse(num::amount(value_))); }
Money Money::in_whole_cents() const { return Money(num::parse(num::fixed2(value_))); }

QString Money::grouped() const { return num::money(value_); }
QString Money::fixed2() const { return num::fixed2(value_); }
QString Money::upto2() const { return num::upto2(value_); }
QString Money::grouped_upto2() const { return num::grouped_upto2(value_); }
QString Money::general() const { return num::general(value_); }
QString Money::five_decimals() const { return num::amount(value_); }

} // namespace quil
