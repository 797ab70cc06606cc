#pragma once

#include "core/money.h"

#include <QList>
#include <QString>
#include <span>
#include <variant>

namespace quil {

class Terminal;
class Row;
struct Statement;

// The current hall's settings: the Q_Admin columns the terminal reads (query
// qryportbul), one member each. Load them before every use, read what is needed,
// drop them: the row is read once per touch (Terminal::handle) and before every
// use outside one. A hall without a row reads as flags false, texts empty and
// numbers and amounts 0.
struct HallSettings {
    bool view_table = false;       // table cells show the customer account instead of the waiter
    bool auto_print = false;       // order entry's send and corrections run the kitchen send at once
    bool ask_disc = false;         // a discount asks the administrator code first
    bool ask_mrs = false;          // the course-firing screen opens from the main screen
    bool ask_bill_trnsfer = false; // a bill transfer asks the administrator code first
    bool ask_waiter_pwd = false;   // a double touch asks the waiter code before order entry
    bool auto_cust_ind = false;    // the attached customer's automatic discount applies
    bool DVZ = false;              // bills add their exchange-rate section
    bool kuversor = false;         // opening a table asks the covers
    bool cariadres = false;        // bills print the customer's phone and address
    bool adisyonyaz = false;       // bills print their bill-number line
    bool masaac = false;           // closing a bill deletes the table's row
    bool urunind = false;          // the discount applies only to lines that take one
    bool hesapkapanis = false;     // closing a bill prints the closing receipt and the fiscal slip
    bool servisac = false;         // automatic service charge
    bool malifis = false;          // bills add their VAT-group section
    bool onodeme = false;          // advance payments ("Kapora") are in use
    bool aqua = false;             // prepaid-credit hall
    bool quilhesapkapat = false;   // bills may be closed on the terminal
    double sure = 0;               // minutes after which a table turns to the overtime colour; 0: never
    Money kuverfiyat;              // price of one cover
    Money serviskota;              // subtotal above which the automatic service charge applies
    QString caption1;              // header lines of the printed bill
    QString caption2;
    QString caption3;
    QString which_port;          // bill printer
    QString which_portad;        // fiscal slip printer
    QString which_prnt;          // bill layout "1" to "8"; empty or "None": no layout
    QString RNK;                 // overtime colour, a colour number as decimal text
    QString add_service_percent; // automatic service percentage, as the table stores it

    static HallSettings load(Terminal& t);
    static HallSettings load(Terminal& t, const QString& hall);
};

// For a request that reads the hall's settings with its own reads: the statement
// when the current touch has not read them yet (else none: outside a touch nothing
// is kept), and the keeping of its answer for the rest of the touch.
QList<Statement> unread_hall_settings(const Terminal& t, const QString& hall);
void keep_hall_settings(Terminal& t, const QString& hall, const QList<Row>& answer);

// A Q_Admin column and the member that holds it; the member's type says how the
// column is read (flag, number, amount of money or text).
struct HallColumn {
    const char* name;
    std::variant<bool HallSettings::*, double HallSettings::*, Money HallSettings::*, QString HallSettings::*> member;
};

// Every Q_Admin column the terminal reads.
std::span<const HallColumn> hall_columns();

} // namespace quil
