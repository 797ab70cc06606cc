#pragma once

#include <QDialog>

class QTableWidget;

namespace quil {

class Terminal;

// The table detail screen: the selected table's row and its order lines, read-only.
class detayfrm : public QDialog {
    Q_OBJECT

public:
    explicit detayfrm(Terminal& t, QWidget* parent = nullptr);

    // The show step: both lists from the database's latest state.
    void prepare();
    int exec() override;

    QTableWidget* table_list() const { return table_list_; }
    QTableWidget* line_list() const { return line_list_; }

private:
    Terminal& t_;
    QTableWidget* table_list_;
    QTableWidget* line_list_;
};

} // namespace quil
