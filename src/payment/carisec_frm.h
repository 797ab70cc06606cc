#pragma once

#include "payment/customer_accounts.h"

#include <QDialog>

class QTableWidget;

namespace quil {

class Terminal;

// The customer selection screen: the list of customers and the buttons "&Seç",
// "Cari Iptal", "Yeni Cari" and "&Kapat".
class carisec_frm : public QDialog {
    Q_OBJECT

public:
    explicit carisec_frm(Terminal& t, QWidget* parent = nullptr);

    CustomerSelection& selection() { return selection_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void run(const std::function<void()>& work);
    void show_list();

    Terminal& t_;
    CustomerSelection selection_;
    QTableWidget* list_;
};

} // namespace quil
