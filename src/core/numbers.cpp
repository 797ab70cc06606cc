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

// Fixed text with `decimals` places; grouping of the integer part on request.
QString fixed(double value, int decimals, bool grouped, bool drop_zero_integer = false)
{
    QString text = QString::number(std::fabs(value), 'f', decimals);
    const bool negative = value < 0 && text.toDouble() != 0.0;
    QString integer = text.section('.', 0, 0);
    const QString fraction = decimals > 0 ? text.section('.', 1, 1) : QString();
    if (grouped)
        integer = group_thousands(integer);
    if (drop_zero_integer && integer == "0")
        integer.clear();
    QString out = integer;
    if (decimals > 0)
        out += '.' + fraction;
    return negative ? '-' + out : out;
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
QString amount(double value) { return fixed(value, 5, false, true); }

QString field(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), ' ') + text;
}

} // namespace quil::num
