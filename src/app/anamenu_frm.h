#pragma once

#include "terminal/selected_table.h"
#include "terminal/terminal.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quil {

class GridView;
class Terminal;

// The main screen: hall chooser, action buttons and the table grid. Opened once
// after the sign-in; it has no close action.
class anamenu_frm : public QDialog {
    Q_OBJECT

public:
    explicit anamenu_frm(Terminal& t, QWidget* parent = nullptr);

    // The show step for the hall chosen at sign-in.
    void show_for(const QString& hall);
    // Who signed in (the station waiter where POS.INI names one), shown beside the hall.
    void show_waiter(const QString& waiter);
    // Repaints the grid from the last rebuild and restarts the refresh countdown.
    void grid_rebuilt();

    GridView* grid() const { return grid_; }
    QTimer& refresh_timer() { return tmr_; }

protected:
    void reject() override;

private:
    QPushButton* add_button(const QString& name, const QString& caption, QWidget* row,
                            const std::function<void(Terminal&)>& action, const QString& not_done);
    // Runs a handler in the error guard, then shows what it changed; `not_done`
    // is the notice left when it fails.
    void run(const std::function<void()>& handler, const QString& not_done,
             OutageNotice notice = OutageNotice::Message);
    void show_state();
    // The touched table's advance and the balance after it.
    void show_advance(const SelectedTable& table);
    // An action that shows the selected table it returns, when it returns one.
    std::function<void(Terminal&)> showing_table(std::optional<SelectedTable> (*action)(Terminal&));

    Terminal& t_;
    QComboBox* possecim_;
    QLabel* waiter_; // lblWaiter
    GridView* grid_;
    QWidget* advance_; // "Kapora Bakiye", shown where the hall takes advances
    QLabel* odet1_;
    QLabel* odet2_;
    QPushButton* btnFis_ = nullptr;
    QPushButton* btnGonder_ = nullptr;
    QTimer tmr_;
};

} // namespace quil
