#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace quil {

class ItemOptions;
class Terminal;

// The options screen: a thin shell over ItemOptions, whose lists order entry loads
// before showing it.
class oz_ekle_frm : public QDialog {
    Q_OBJECT

public:
    oz_ekle_frm(Terminal& t, ItemOptions& options, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* build_keypad();
    void show_text();
    void typed();
    void tap(const QString& key);

    Terminal& t_;
    ItemOptions& options_;
    QPlainTextEdit* memo_ = nullptr;  // mmo1
    QTableWidget* common_ = nullptr;  // cxGrid1
    QTableWidget* details_ = nullptr; // cxGrid3
    QWidget* keypad_ = nullptr;       // klamye
    bool showing_text_ = false;
    QString last_key_;
    QElapsedTimer last_tap_;
};

} // namespace quil
