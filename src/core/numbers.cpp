#include "core/numbers.h"

#include "core/error.h"

#include <QRegularExpression>
#include <cmath>

namespace quil::num {

namespace {

QString trim_fraction_zeros(QString text)
{
    if (!text.contains('.'))
        return text;
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QString group_thousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// The magnitude of `value` with `decimals` places, rounded as a person rounds the
// amount: its decimal form of 15 significant digits (the digits general() writes),
// rounded half away from zero digit by digit. The double itself may lie below the
// half it stands for (1.005 is 1.00499999999999989...), so rounding the double
// would print 1.00 where the amount reads 1.005.
QString decimal_rounded(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(std::fabs(value), 'f', decimals);
    // "d.dddddddddddddde+x": the first digit stands at 10^x.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const QString digits = scientific.left(1) + scientific.mid(2, 14);
    const int exponent = scientific.section('e', 1, 1).toInt();
    const QString integer =
        exponent >= 0 ? digits.left(exponent + 1).leftJustified(exponent + 1, '0') : QStringLiteral("0");
    const QString fraction = (exponent >= 0 ? digits.mid(exponent + 1) : QString(-exponent - 1, '0') + digits)
                                 .leftJustified(decimals + 1, '0');
    QString kept = integer + fraction.left(decimals);
    if (fraction[decimals] >= '5') {
        qsizetype i = kept.size() - 1;
        for (; i >= 0 && kept[i] == '9'; --i)
            kept[i] = '0';
        if (i < 0)
            kept.prepend('1');
        else
            kept[i] = QChar(kept[i].unicode() + 1);
    }
    if (decimals > 0)
        kept.insert(kept.size() - decimals, '.');
    return kept;
}

// A rounded magnitude laid out as a signed number: a minus only before a non-zero
// text, grouping of the integer part on request.
QString laid_out(const QString& magnitude, bool negative, bool grouped, bool drop_zero_integer = false)
{
    QString integer = magnitude.section('.', 0, 0);
    const QString fraction = magnitude.section('.', 1, 1);
    if (grouped)
        integer = group_thousands(integer);
    if (drop_zero_integer && integer == "0")
        integer.clear();
    QString out = integer;
    if (magnitude.contains('.'))
        out += '.' + fraction;
    return negative && magnitude.toDouble() != 0.0 ? '-' + out : out;
}

// An amount's text with `decimals` places, rounded from its decimal form.
QString fixed(double value, int decimals, bool grouped)
{
    return laid_out(decimal_rounded(value, decimals), value < 0, grouped);
}

} // namespace

QString general(double value)
{
    if (value == 0.0 || std::isnan(value))
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-5 && magnitude < 1e15) {
        // 15 significant digits, then the shortest text.
        const int exponent = int(std::floor(std::log10(magnitude)));
        QString text = trim_fraction_zeros(QString::number(value, 'f', std::max(0, 14 - exponent)));
        if (text == "-0")
            return QStringLiteral("0");
        return text;
    }
    // Scientific form: mantissa with up to 15 digits, "E", signed exponent.
    QString text = QString::number(value, 'E', 14);
    QString mantissa = trim_fraction_zeros(text.section('E', 0, 0));
    const int exponent = text.section('E', 1, 1).toInt();
    return mantissa + 'E' + (exponent < 0 ? "-" : "") + QString::number(std::abs(exponent));
}

double in_general_form(double value) { return parse(general(value)); }

bool try_parse(const QString& text, double* value)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!form.match(text).hasMatch())
        return false;
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (ok && value)
        *value = parsed;
    return ok;
}

double parse(const QString& text)
{
    double value = 0;
    if (!try_parse(text, &value))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

int parse_int(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*[+-]?\d+$)"));
    bool ok = false;
    const int value = form.match(text).hasMatch() ? text.trimmed().toInt(&ok) : 0;
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QString money(double value) { return fixed(value, 2, true); }
QString fixed2(double value) { return fixed(value, 2, false); }
QString upto2(double value) { return trim_fraction_zeros(fixed(value, 2, false)); }
QString grouped_upto2(double value) { return trim_fraction_zeros(fixed(value, 2, true)); }
// Rounded as the double itself rounds: line amounts are stored in this form.
QString amount(double value) { return laid_out(QString::number(std::fabs(value), 'f', 5), value < 0, false, true); }

QString field(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), ' ') + text;
}

} // namespace quil::num
