#pragma once

#include "core/ui.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QAbstractButton;
class QDialog;
class QLabel;
class QMessageBox;
class QWidget;

namespace quil {

class PrintGuard;

// The Ui port on real Qt widgets. Screens are created once and registered here;
// show_screen shows the registered dialog modally.
class QtUi : public Ui {
public:
    using PromptRunner = std::function<std::optional<QString>(PromptMode mode)>;
    using AmountEntryRunner = std::function<std::optional<QString>()>;
    using GridListener = std::function<void()>;

    enum class Sizing {
        AsDesigned,
        Maximized
    };

    QtUi();
    ~QtUi() override;

    void register_screen(Screen screen, QDialog* dialog, Sizing sizing = Sizing::AsDesigned)
    {
        screens_.insert(screen, {dialog, sizing});
    }
    void set_prompt_runner(PromptRunner runner) { prompt_runner_ = std::move(runner); }
    void set_amount_entry_runner(AmountEntryRunner runner) { amount_entry_runner_ = std::move(runner); }
    void set_grid_listener(GridListener listener) { grid_listener_ = std::move(listener); }
    // Parent of message boxes and dialogs (the active screen when null).
    void set_parent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text, const QString& title, Icon icon) override;
    int task_dialog(const TaskDialog& dialog) override;
    void set_busy(bool busy) override;
    std::optional<QString> run_prompt(PromptMode mode) override;
    std::optional<QString> run_amount_entry() override;
    void show_screen(Screen screen) override;
    void grid_changed() override;
    void set_printing(bool printing) override;
    void keep_painting() override;

private:
    struct Registered {
        QDialog* dialog;
        Sizing sizing;
    };
    QHash<Screen, Registered> screens_;
    PromptRunner prompt_runner_;
    AmountEntryRunner amount_entry_runner_;
    GridListener grid_listener_;
    QWidget* parent_ = nullptr;
    // While a print runs: how deep, since when, the guard that holds input and
    // timers back, and the note shown on longer waits.
    int printing_depth_ = 0;
    QElapsedTimer printing_since_;
    std::unique_ptr<PrintGuard> print_guard_;
    QPointer<QLabel> printing_note_;
};

// Sizes a message box for a finger: buttons as high as the keypads' keys and text
// at the touch screens' size.
void size_for_touch(QMessageBox& box);
// Fills a message box with its text, title (the program's name when empty), icon
// and an "OK" button, sized for touch.
void set_up_message_box(QMessageBox& box, const QString& text, const QString& title, Ui::Icon icon);

// Fills a message box as the task dialog `dialog` (title, texts, the expander with
// its captions, the buttons with the first as default) and returns its buttons in
// the dialog's order.
QList<QAbstractButton*> set_up_task_box(QMessageBox& box, const Ui::TaskDialog& dialog);

// Shows a screen over the whole available screen area, also where no window
// manager maximizes it (a kiosk station).
void show_maximized(QWidget* screen);
// The same for a screen about to be shown modally: exec() then shows it full-size.
void size_maximized(QWidget* screen);

} // namespace quil
