#pragma once

#include <QString>

// Number texts of the terminal: "." decimal separator and "," thousands separator,
// whatever the machine's locale.
namespace quil::num {

// General number form: shortest decimal text with at most 15 significant digits,
// no grouping, no trailing zeros (12, 12.5, -3.25); scientific only below 0.00001
// or with more than 15 integer digits.
QString general(double value);

// The number its general form reads back as: a computed value once it has been
// written as a number text and read again.
double in_general_form(double value);

// Reads a number text written in the general form (blanks around it allowed).
// Throws ConversionError for the empty text or anything that is not a number.
double parse(const QString& text);
// Same, but gives nullopt-like false instead of throwing.
bool try_parse(const QString& text, double* value);

// Whole number as the platform's integer conversion reads it: leading blanks
// allowed, nothing after the digits. Throws ConversionError.
int parse_int(const QString& text);

// The amount forms below round the value's decimal form of 15 significant digits
// (the digits of general()) half away from zero, as a person reading the amount
// does: 1.005 gives 1.01 and -1.005 gives -1.01, though the double 1.005 lies just
// below the half. A minus stands only before a text that is not all zeros.
// "#,##0.00": grouped thousands, exactly two decimals (1,125.00; 0.00).
QString money(double value);
// "#0.00": two decimals, no grouping.
QString fixed2(double value);
// "#0.##": at most two decimals, trailing zeros dropped, no grouping.
QString upto2(double value);
// "#,##0.##": at most two decimals, grouped.
QString grouped_upto2(double value);
// "##.##0.00": five decimals, no digit before the point below one (12.50000, .50000),
// rounded from the double itself: the form line amounts are stored in.
QString amount(double value);

// "%Ns": right-aligns text in a field of `width`, never cuts.
QString field(const QString& text, int width);

} // namespace quil::num
