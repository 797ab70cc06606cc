#pragma once

#include "payment/customer_accounts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace quil {

class Terminal;
class TouchKeyboard;

// The new-customer screen: name, phone and address typed on the on-screen
// keyboard; "Ekle" stores the customer, "Kapat" leaves.
class yenimusteri_frm : public QDialog {
    Q_OBJECT

public:
    explicit yenimusteri_frm(Terminal& t, QWidget* parent = nullptr);

    NewCustomer& customer() { return customer_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btn1Click();
    void read_fields();
    void show_fields();

    Terminal& t_;
    NewCustomer customer_;
    QLineEdit* kod_;
    QLineEdit* unv_;
    QLineEdit* tel_;
    QLineEdit* ad1_;
    QLineEdit* fax_;
    QLineEdit* verd_;
    QLineEdit* vno_;
    QLineEdit* grp_;
    QCheckBox* chk1_;
    TouchKeyboard* klamye_;
};

} // namespace quil
