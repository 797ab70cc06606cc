#pragma once

#include "orders/order_entry.h"
#include "terminal/terminal.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quil {

class Terminal;

// The order entry screen: a thin shell over OrderEntry. Every handler runs inside
// the terminal's error guard, then the controls are brought up to date.
class ekle_frm : public QDialog {
    Q_OBJECT

public:
    explicit ekle_frm(Terminal& t, QWidget* parent = nullptr);

    OrderEntry& entry() { return entry_; }

    // Order entry closes however the screen is left ("Gönder", "Kpt", the window's close button).
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // A till's keyboard: digits, ".", Backspace, Delete and Enter ("Ekle") as the keys on screen.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    // Runs a handler in the guard, then shows the fields it may have changed;
    // `not_done` is the notice left when it fails.
    bool run(const std::function<void()>& handler, const QString& not_done = kTouchNotDone);
    void leave(const std::function<void()>& handler, const QString& not_done);
    void show_groups();
    void show_items();
    void show_queue();
    void show_fields();

    Terminal& t_;
    OrderEntry entry_;

    QTableWidget* groups_ = nullptr; // cxGrid3
    QTableWidget* items_ = nullptr;  // cxGrid2
    QTableWidget* queue_ = nullptr;  // cxGrid1
    QLabel* quantity_ = nullptr;     // pnlSonuc
    QLineEdit* group_ = nullptr;     // edt_grup
    QLineEdit* item_ = nullptr;      // edt_urun
    QLineEdit* price_ = nullptr;     // fiy
    QLineEdit* date_ = nullptr;      // tarih
    QPushButton* ekle_ = nullptr;    // btnBtnEkle
};

} // namespace quil
