#pragma once

#include "store/row.h"

#include <QString>
#include <functional>

namespace quil {

class Terminal;

// The customer selection screen (carisec_frm) without its widgets: the accounts a
// table can be charged to (never the cash accounts of group "Kasa"), the choice,
// the removal of the table's customer and the way to a new customer.
class CustomerSelection {
public:
    explicit CustomerSelection(Terminal& t);

    void show(); // FormShow: reads the list
    const Rows& customers() const { return customers_; }
    const QString& caption() const { return caption_; }

    // "&Seç": the customer at `index` goes into cari_ed and the screen closes,
    // unless the wristband system holds the account.
    void choose(int index);
    // "Cari Iptal": the table loses its customer, its discount and its service.
    void cancel_account();
    // "Yeni Cari": the new-customer screen, then the list again.
    void new_customer();
    // "&Kapat".
    void close();

    bool closed() const { return closed_; }
    std::function<void()> on_close;

private:
    Terminal& t_;
    Rows customers_;
    QString caption_;
    bool closed_ = false;
};

// The new-customer screen (yenimusteri_frm) without its widgets.
class NewCustomer {
public:
    // The screen's fields; the hidden ones keep the values they are given here.
    struct Fields {
        QString kod; // shown and cleared, never stored
        QString unv; // name (HESADI), required
        QString tel; // phone, also the account number
        QString ad1; // address
        QString fax;
        QString verd; // tax office
        QString vno;  // tax number
        QString grp = QStringLiteral("MUSTERI");
        bool chk1 = true; // the accounting code is the phone as typed
    };
    enum class Result {
        Stored,
        NameMissing,
        NameTaken,
        NameTooLong
    };

    // Longest account number (HESNO): a customer without a phone gets the name
    // as account number and phone, so a longer name needs a phone.
    static constexpr int kAccountNumberLength = 20;

    explicit NewCustomer(Terminal& t);

    void show(); // FormShow: clears the fields
    // "Ekle": stores the customer; anything but Stored leaves the screen open with
    // the focus on the name.
    Result add();

    Fields fields;

private:
    Terminal& t_;
};

} // namespace quil
