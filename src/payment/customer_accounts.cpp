/*
 * Chooses the customer a selected table is charged to. CustomerSelection keeps the customer list
 * and writes the chosen name into t.selection.customer. choose_customer_account then stores that
 * name on the table row under a lock, with the totals recomputed. cancel_account clears the
 * table's customer together with its discount and service figures. NewCustomer checks its form
 * fields and inserts a customer from them.
 */
#include "payment/customer_accounts.h"

#include "payment/main_buttons.h"
#include "tables/grid.h"
#include "terminal/selected_table.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"

namespace quil {

namespace {

const QString kCashGroup = QStringLiteral("Kasa");

Rows load_customers(Database& db)
{
    // Accounts in the cash group are never listed.
    return db.select(QStringLiteral("SELECT * FROM Q_Customer WHERE Grup <> ? ORDER BY HESADI"), {kCashGroup});
}

bool on_wristband(Database& db, const QString& account_number)
{
    // A customer counts as on a wristband when its account number appears in A_Pool.
    return !db.first(QStringLiteral("SELECT * FROM A_Pool WHERE C_ID = ?"), {account_number}).empty();
}

// Whether a customer of exactly this name exists (case and blanks count).
bool name_taken(Database& db, const QString& name)
{
    // The code compares again itself, so only an exact string match counts, even where the
    // database comparison ignores case or trailing blanks.
    for (const Row& customer : db.select(QStringLiteral("SELECT HESADI FROM Q_Customer WHERE HESADI = ?"), {name}))
        if (customer.text(QStringLiteral("HESADI")) == name)
            return true;
    return false;
}

} // namespace

void choose_customer_account(Terminal& t)
{
    if (!selected_table_has_lines(t))
        return;
    t.ui.show_screen(Screen::carisec_frm);
    // The selection held the table's customer before, so "&Kapat" writes it again.
    if (t.selection.customer.isEmpty())
        return;
    t.db.transaction([&] {
        // The table is locked before the update, so concurrent changes to the same table wait for
        // it.
        lock_table(t, t.selection.hall, t.selection.table);
        t.db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = ? WHERE Masa = ? AND hall_name = ?"),
                  {t.selection.customer, t.selection.table, t.selection.hall});
        recalculate_totals(t);
    });
    rebuild_grid(t);
}

CustomerSelection::CustomerSelection(Terminal& t) : t_(t) {}

void CustomerSelection::show()
{
    closed_ = false;
    customers_ = load_customers(t_.db);
    caption_ = QStringLiteral("Müşteri Seçimi");
}

void CustomerSelection::choose(int index)
{
    // An unselected list (-1) or a stale index is ignored.
    if (index < 0 || index >= customers_.size())
        return;
    const Row& customer = customers_[index];
    // A wristband customer gets a message, and the dialog stays open for another choice.
    if (on_wristband(t_.db, customer.text(QStringLiteral("HESNO")))) {
        t_.ui.message(QStringLiteral("Bileklik Sistemine Kayıtlı Müşteriyi Burdan Seçemezsiniz"));
        return;
    }
    t_.selection.customer = customer.text(QStringLiteral("HESADI"));
    close();
}

void CustomerSelection::cancel_account()
{
    t_.db.transaction([&] {
        // The gross total as stored now, not as it was when the table was selected.
        const Row& bill = lock_table_row(t_);
        // Subtotal and total are both set to the stored gross total, dropping discount and
        // service: a total of 200 with 10% off becomes a subtotal of 200 again.
        const Money total = bill.empty() ? Money() : bill.money(QStringLiteral("total"));
        t_.db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = ? WHERE Masa = ? AND hall_name = ?"),
                   {QString(), t_.selection.table, t_.selection.hall});
        t_.db.exec(QStringLiteral("UPDATE Q_master_table SET indpercent = ?, indtotal = ?, subtotal = ?, "
                                  "servtotal = ?, servpercent = ?, total = ? WHERE Masa = ? AND hall_name = ?"),
                   {0, 0, total.value(), 0, 0, total.value(), t_.selection.table, t_.selection.hall});
        recalculate_totals(t_);
    });
    t_.selection.customer.clear();
    rebuild_grid(t_);
    close();
}

void CustomerSelection::new_customer()
{
    t_.ui.show_screen(Screen::yenimusteri_frm);
    // The list is reloaded so a customer just added shows up.
    customers_ = load_customers(t_.db);
}

void CustomerSelection::close()
{
    closed_ = true;
    if (on_close)
        on_close();
}

NewCustomer::NewCustomer(Terminal& t) : t_(t) {}

void NewCustomer::show()
{
    // grp, verd, vno and chk1 keep their values between showings.
    for (QString* field : {&fields.kod, &fields.unv, &fields.tel, &fields.fax, &fields.ad1})
        field->clear();
}

NewCustomer::Result NewCustomer::add()
{
    // The accounting code is taken before a missing phone is replaced by the name below, so the
    // name never becomes the accounting code.
    const QString accounting_code = fields.chk1 ? fields.tel : QString();
    if (fields.unv.isEmpty())
        return Result::NameMissing;
    if (name_taken(t_.db, fields.unv))
        return Result::NameTaken;
    if (fields.tel.isEmpty()) {
        // The phone doubles as the account number (HESNO), so a name used in its place must fit
        // kAccountNumberLength.
        if (fields.unv.size() > kAccountNumberLength) {
            t_.ui.message(QStringLiteral("Telefonu Girilmeyen Müşterinin Adı %1 Karakterden Uzun Olamaz")
                              .arg(kAccountNumberLength));
            return Result::NameTooLong;
        }
        fields.tel = fields.unv;
    }
    t_.db.exec(QStringLiteral("INSERT INTO Q_Customer (muhasebekodu, ustlimit, HESADI, Grup, Telefon, Fax, Adres, "
                              "verda, verno, HESNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {accounting_code, -1, fields.unv, fields.grp, fields.tel, fields.fax, fields.ad1, fields.verd,
                fields.vno, fields.tel});
    // The phone, grp, verd and vno are kept after storing; show() clears the phone as well.
    for (QString* field : {&fields.kod, &fields.unv, &fields.fax, &fields.ad1})
        field->clear();
    return Result::Stored;
}

} // namespace quil
