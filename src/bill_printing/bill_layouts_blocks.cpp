/*
 * Builds the pieces that bill layouts and the closing receipt add to a PrintJob: captions,
 * customer, padded item lines, total lines, grand total, currency and VAT-group blocks. Values
 * come from the table's row and from rows read through the terminal's database, and every numeric
 * column goes through number_of, so one bad value throws ConversionError before the caller sends
 * anything. bill_read_statements and bill_reads_of are a pair, because bill_reads_of takes the
 * answers by position. Names, captions and address pieces pass through turkish_to_ascii, while
 * some columns, such as the phone number, print as stored.
 */
#include "bill_printing/bill_layouts_blocks.h"

#include "core/error.h"
#include "core/numbers.h"
#include "terminal/hall_settings.h"
#include "terminal/terminal.h"
#include "totals/customer_lookup.h"

#include <algorithm>

namespace quil::bill {

namespace {

QString T(const QString& text) { return turkish_to_ascii(text); }

// Fixed-width (char) columns come back padded with blanks.
QString without_trailing_blanks(QString text)
{
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

// At most 8 pieces of 33 characters print, so only the first 264 characters of an address reach
// the bill.
constexpr int kAddressPiece = 33;
constexpr int kAddressPieces = 8;

} // namespace

QString esc_mode(int n) { return control({0x1B, 0x21, n}); }

// Example: pattern "%3s%18s" with {"2", "15.00"} gives "  2", then 13 blanks and "15.00".
QString fill(const QString& pattern, const QStringList& values)
{
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // An element is "%", digits, "s"; any other "%" is plain text.
        qsizetype end = i + 1;
        while (pattern[i] == '%' && end < pattern.size() && pattern[end].isDigit())
            ++end;
        // A "%" with no digits ("%s"), or digits not followed by "s", fails this test: only the
        // "%" is copied, and the digits are copied as plain text on the next turns.
        if (end > i + 1 && end < pattern.size() && pattern[end] == 's') {
            // When the values run out, QList::value gives an empty text for the field. Setting i
            // to the "s" lets the loop's ++i step past the element.
            out += num::field(values.value(next++), pattern.mid(i + 1, end - i - 1).toInt());
            i = end;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

double number_of(const Row& row, const QString& column)
{
    const QString text = row.text(column);
    double value = 0;
    if (!num::try_parse(text, &value))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value (%2)").arg(text, column));
    return value;
}

Money money_of(const Row& row, const QString& column) { return Money(number_of(row, column)); }

void add_caption(PrintJob& job, const HallSettings& hall, int open_mode, const QList<int>& close_modes)
{
    const QString caption1 = hall.caption1;
    if (caption1.isEmpty())
        return;
    job << esc_mode(open_mode) << T(caption1);
    const QString caption2 = hall.caption2;
    if (!caption2.isEmpty())
        job << T(caption2);
    for (int mode : close_modes)
        job << esc_mode(mode);
}

QString date_line(Terminal& t, const QString& label)
{
    return label + t.clock.date_text() + QStringLiteral("   ") + t.clock.time_text();
}

QList<Statement> bill_read_statements(Terminal& t)
{
    // The order matters: bill_reads_of reads the customer from answer 0 and the items from answer
    // 1.
    return {customer_named_statement(t.selection.customer),
            {QStringLiteral("SELECT hall_name, Masa, ReceteAdi, SUM(adet) AS Miktar, SUM(total) AS Tutar "
                            "FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                            "GROUP BY hall_name, Masa, ReceteAdi"),
             {t.selection.hall, t.selection.table}}};
}

BillReads bill_reads_of(Terminal& t, const QList<Rows>& answers)
{
    return {customer_named_in(answers[0], t.selection.customer), answers[1]};
}

BillReads read_bill(Terminal& t) { return bill_reads_of(t, t.db.batch(bill_read_statements(t))); }

void add_customer(PrintJob& job, const Row& customer, bool contact)
{
    job << QStringLiteral("Cari Hesap: ") + T(customer.text(QStringLiteral("HESADI")));
    if (!contact)
        return;
    // The line labelled "Adres: " carries the phone number.
    job << QStringLiteral("Adres: ") + customer.text(QStringLiteral("Telefon"));
    const QString address = customer.text(QStringLiteral("Adres"));
    // Example: a 70-character address gives pieces starting at 0, 33 and 66, so lines of 33, 33
    // and 4 characters. Each piece is cut before it is transliterated.
    for (int piece = 0; piece < kAddressPieces && piece * kAddressPiece < address.size(); ++piece)
        job << QStringLiteral("+ ") + T(address.mid(piece * kAddressPiece, kAddressPiece));
}

QString item_line(const Row& item, int name_chars, int name_width, const QString& pattern)
{
    // The name is cut to name_chars before transliteration. leftJustified pads but does not cut,
    // so a longer result pushes the quantity and amount columns right.
    const QString name = T(item.text(QStringLiteral("ReceteAdi")).left(name_chars)).leftJustified(name_width, ' ');
    return name +
           fill(pattern, {item.text(QStringLiteral("Miktar")), money_of(item, QStringLiteral("Tutar")).grouped()});
}

namespace {

// The text of one total line, or an empty text when its condition does not hold.
QString total_text(const Row& table, const TotalLine& line)
{
    // A column is parsed each time it is used, and only the columns the chosen kind reads. If any
    // of them is NULL or not numeric, ConversionError is thrown.
    const auto n = [&](const char* column) { return number_of(table, QString::fromLatin1(column)); };
    const auto m = [&](const char* column) { return money_of(table, QString::fromLatin1(column)); };
    const auto amount = [&](const QString& value) { return num::field(value, line.width); };
    const auto percent_and = [&](const QString& caption, double percent, const QString& value) {
        return caption + num::field(num::fixed2(percent), 5) + QStringLiteral(" :  ") + amount(value);
    };
    switch (line.kind) {
    case Total::Subtotal:
        // Left out when total equals subtotal, because the grand total, which prints subtotal,
        // then shows the same amount.
        if (m("total") == m("subtotal"))
            return {};
        return QStringLiteral("  Ara Toplam     :  ") + amount(m("total").grouped());
    case Total::SubtotalAlways:
        return QStringLiteral("  Toplam        :  ") + amount(m("total").grouped());
    case Total::Discount:
        if (m("indtotal") <= Money())
            return {};
        return percent_and(QStringLiteral("  Indirim %"), n("indpercent"), m("indtotal").grouped());
    case Total::DiscountShowingPercent:
        if (m("indtotal") <= Money())
            return {};
        return percent_and(QStringLiteral("  Indirim %"), n("indpercent"), num::grouped_upto2(n("indpercent")));
    case Total::DiscountOnPercent:
        // This kind tests the percent, not the amount, so a positive indpercent prints even when
        // indtotal is zero.
        if (n("indpercent") <= 0)
            return {};
        return percent_and(QStringLiteral("  Indirim %"), n("indpercent"), m("indtotal").grouped());
    case Total::ManualDiscount:
        // The fixed amount stands in the percent's place too.
        if (m("manindyuz") <= Money())
            return {};
        return percent_and(QStringLiteral("  Indirim "), n("manindyuz"), m("manindyuz").grouped());
    case Total::Service:
        if (n("servpercent") <= 0)
            return {};
        return QStringLiteral("  Servis %       :  ") + amount(table.text(QStringLiteral("servpercent")));
    case Total::ManualService: {
        if (m("manser") <= Money())
            return {};
        const QString value = m("manser").grouped();
        // Width 0 puts the value straight after the caption with no field. A positive width adds
        // one blank and then the padded field.
        return QStringLiteral("  Servis     : ") + (line.width > 0 ? ' ' + amount(value) : value);
    }
    case Total::CoverWithPax:
        if (m("kuv_tut") <= Money())
            return {};
        return QStringLiteral("  Kuver  :") + num::field(num::upto2(n("pax")), 5) + QStringLiteral(" :  ") +
               amount(m("kuv_tut").grouped());
    case Total::Cover:
        if (m("kuv_tut") <= Money())
            return {};
        return QStringLiteral("  Kuver        :  ") + amount(m("kuv_tut").grouped_upto2());
    }
    return {};
}

} // namespace

void add_totals(PrintJob& job, const Row& table, const QList<TotalLine>& lines)
{
    for (const TotalLine& line : lines) {
        const QString text = total_text(table, line);
        if (!text.isEmpty())
            job << text << line.rule;
    }
}

void add_grand_total(PrintJob& job, const Row& table, const GrandTotal& grand)
{
    job << esc_mode(grand.open_mode) << fill(grand.pattern, {money_of(table, QStringLiteral("subtotal")).grouped()})
        << esc_mode(grand.close_mode);
}

void add_currency(PrintJob& job, Terminal& t, const Row& table, int width, bool rate_itself, const QString& rule)
{
    // Only rows dated today count. With no rates for today, no currency line prints.
    const Rows rates =
        t.db.select(QStringLiteral("SELECT * FROM kur WHERE kurdate = ?"), {t.db.date_value(t.clock.date_text())});
    // The lines always come in the order Eur, Usd, Gbp, whatever order the rows arrive in. For
    // each code, the first matching row is used.
    for (const char* code : {"Eur", "Usd", "Gbp"}) {
        const auto row = std::find_if(rates.begin(), rates.end(), [&](const Row& r) {
            return without_trailing_blanks(r.text(QStringLiteral("kisa"))) == QLatin1String(code);
        });
        if (row == rates.end())
            continue;
        const double rate = number_of(*row, QStringLiteral("tlsat")); // lira per unit of the currency
        Money value(rate);
        // Example: subtotal 1000 and tlsat 25 print 40. The zero check is needed only on this
        // dividing path, so with rate_itself a zero rate prints as it is.
        if (!rate_itself) {
            if (rate == 0)
                throw ConversionError(QStringLiteral("Division by zero (exchange rate of %1)").arg(code));
            value = money_of(table, QStringLiteral("subtotal")) / rate;
        }
        job << QStringLiteral("  %1       :  ").arg(QLatin1String(code)) + num::field(value.grouped_upto2(), width);
        if (!rule.isEmpty())
            job << rule;
    }
}

void add_vat_groups(PrintJob& job, Terminal& t)
{
    // One row per VAT rate and invoice group. toplam and NETFIYAT hold the same sum, and only
    // NETFIYAT prints.
    const Rows groups = t.db.select(
        QStringLiteral("SELECT SUM(d.total) AS toplam, d.hall_name, d.masa, SUM(d.total) AS NETFIYAT, d.fatura "
                       "FROM Q_master_detay d INNER JOIN Q_ITEMS i ON d.ReceteKodu = i.KODU "
                       "WHERE d.hall_name = ? AND d.masa = ? "
                       "GROUP BY i.KDV, d.hall_name, d.masa, d.fatura"),
        {t.selection.hall, t.selection.table});
    job << QString();
    for (const Row& group : groups)
        // The invoice group prints as stored, blank padding included.
        job << group.text(QStringLiteral("fatura")) + QStringLiteral(" = ") + group.text(QStringLiteral("NETFIYAT"));
}

} // namespace quil::bill
