#pragma once

#include "store/row.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace quil {

class Terminal;

// The payment screen: one large card per payment type; a tap on a card closes the
// selected table's bill with that type (close_bill) and closes the screen. A
// closing that fails keeps the screen open for another try.
class hizlihesap_frm : public QDialog {
    Q_OBJECT

public:
    explicit hizlihesap_frm(Terminal& t, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DBAdvCardList1Click(int index);

    Terminal& t_;
    QLabel* where_;
    QListWidget* cards_;
    Rows types_;
};

} // namespace quil
