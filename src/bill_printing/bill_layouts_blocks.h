#pragma once

#include "core/money.h"
#include "printing/print_channel.h"
#include "store/row.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quil {

struct HallSettings;
struct Statement;
class Terminal;

// The pieces every bill layout and the closing receipt are made of.
namespace bill {

// Dashed rules and column headings, by width.
inline const QString S42 = QStringLiteral("-------------------   ----          ------");
inline const QString S40 = QStringLiteral("-------------------   ----        ------");
inline const QString S48 = QStringLiteral("-------------------        ----           ------");
inline const QString S35 = QStringLiteral("------------------- ---- ----------");
inline const QString H40 = QStringLiteral("URUN ADI              ADET         TUTAR");
inline const QString H48 = QStringLiteral("URUN ADI                   ADET            TUTAR");
inline const QString H35 = QStringLiteral("URUN ADI          ADET        TUTAR");
inline const QString Thanks13 = QStringLiteral("             Tesekkur Ederiz");
inline const QString Thanks12 = QStringLiteral("            Tesekkur Ederiz");

// The line ESC ! n (print mode).
QString esc_mode(int n);

// Fills a pattern's %Ns elements in order: each value right-aligned in N
// characters, never cut. Everything else in the pattern is kept as it is.
QString fill(const QString& pattern, const QStringList& values);

// The number a numeric column holds. An empty text (NULL) or anything else that
// is not a number throws ConversionError naming the column: the print ends before
// anything is sent.
double number_of(const Row& row, const QString& column);
// The same for a column that holds an amount of money.
Money money_of(const Row& row, const QString& column);

// Mode line, caption1, caption2 when set, closing mode lines; nothing when the
// hall has no caption1.
void add_caption(PrintJob& job, const HallSettings& hall, int open_mode, const QList<int>& close_modes);

// label + today's date + "   " + the current time.
QString date_line(Terminal& t, const QString& label);

// What a bill and a closing receipt read besides the table's row: the customer of
// the table (t.selection.customer; an exact match of the name only, else an empty
// row) and the table's order lines summed per item name (ReceteAdi, Miktar, Tutar),
// in the order the server returns them.
struct BillReads {
    Row customer;
    Rows items;
};
// Their statements, for a batch, and what their answers hold.
QList<Statement> bill_read_statements(Terminal& t);
BillReads bill_reads_of(Terminal& t, const QList<Rows>& answers);
// Both, read in one batch.
BillReads read_bill(Terminal& t);

// "Cari Hesap: " + name; with `contact`, "Adres: " + phone and the address in
// pieces of 33 characters, at most eight.
void add_customer(PrintJob& job, const Row& customer, bool contact);

// The first `name_chars` characters of the item name, transliterated, padded to
// `name_width`; then quantity text and amount "#,##0.00" set into `pattern`.
QString item_line(const Row& item, int name_chars, int name_width, const QString& pattern);

// The lines between the items and the grand total. Each kind has its own
// caption, values and condition; `width` is the amount field's size.
enum class Total {
    Subtotal,               // "  Ara Toplam     :  " total, when total differs from subtotal
    SubtotalAlways,         // "  Toplam        :  " total, always
    Discount,               // "  Indirim %" percent and indtotal, when indtotal > 0
    DiscountShowingPercent, // as Discount, the percent "#,##0.##" in the amount field
    DiscountOnPercent,      // as Discount, when indpercent > 0
    ManualDiscount,         // "  Indirim " manindyuz twice, when manindyuz > 0
    Service,                // "  Servis %       : " the text of servpercent, when > 0
    ManualService,          // "  Servis     : " manser (width 0: no field), when > 0
    CoverWithPax,           // "  Kuver  :" pax and kuv_tut, when kuv_tut > 0
    Cover,                  // "  Kuver        : " kuv_tut "#,##0.##", when kuv_tut > 0
};

struct TotalLine {
    Total kind;
    int width;
    QString rule; // the line printed after it
};

void add_totals(PrintJob& job, const Row& table, const QList<TotalLine>& lines);

// Mode line, the grand total (subtotal "#,##0.00" in `pattern`), mode line.
struct GrandTotal {
    int open_mode;
    QString pattern;
    int close_mode;
};

void add_grand_total(PrintJob& job, const Row& table, const GrandTotal& grand);

// Foreign-currency lines for Eur, Usd and Gbp from today's rates: the subtotal
// divided by the rate (or, with `rate_itself`, the rate) "#,##0.##" in a field of
// `width` after a space; `rule` (when not empty) follows each line.
void add_currency(PrintJob& job, Terminal& t, const Row& table, int width, bool rate_itself, const QString& rule);

// An empty line, then "invoice group = net amount" per VAT group of the table.
void add_vat_groups(PrintJob& job, Terminal& t);

} // namespace bill
} // namespace quil
