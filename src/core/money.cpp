#include "core/money.h"

#include "core/numbers.h"

namespace quil {

Money Money::in_general_form() const { return Money(num::in_general_form(value_)); }

QString Money::grouped() const { return num::money(value_); }
QString Money::fixed2() const { return num::fixed2(value_); }
QString Money::upto2() const { return num::upto2(value_); }
QString Money::grouped_upto2() const { return num::grouped_upto2(value_); }
QString Money::general() const { return num::general(value_); }
QString Money::five_decimals() const { return num::amount(value_); }

} // namespace quil
