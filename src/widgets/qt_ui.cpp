/*
 * Implements the Ui port on Qt widgets. Messages and task dialogs become touch-sized QMessageBoxes
 * run modally, registered screens are run with exec(), and prompts, amount entry and grid
 * notifications go to callbacks set by the caller. Printing is a nesting count: the outermost
 * set_printing(true) starts a PrintGuard, a timer and the busy cursor, keep_painting lets paints
 * through during the print and shows a note on longer waits, and the matching set_printing(false)
 * undoes all of it.
 */
#include "widgets/qt_ui.h"

#include "widgets/keypad_panel.h"
#include "widgets/print_guard.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace quil {

namespace {

QWidget* active_parent(QWidget* parent)
{
    // Falls back to the active modal widget, then to the active window. With neither, the box has
    // no parent.
    if (parent)
        return parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

const QString kExpandCaption = QStringLiteral("Click to see more");
const QString kCollapseCaption = QStringLiteral("Click to hide");

// A wait longer than this shows the printing note beside the busy cursor.
constexpr int kPrintingNoteAfterMs = 300;
const QString kPrintingNote = QStringLiteral("Yazdırılıyor...");

} // namespace

void size_for_touch(QMessageBox& box)
{
    touch_font(&box);
    for (QAbstractButton* button : box.buttons()) {
        button->setMinimumHeight(KeypadPanel::kKeyHeight);
        // A button is at least twice the key height wide (120 pixels), or wider where its caption
        // needs it.
        button->setMinimumWidth(std::max(2 * KeypadPanel::kKeyHeight, button->sizeHint().width()));
    }
}

void set_up_message_box(QMessageBox& box, const QString& text, const QString& title, Ui::Icon icon)
{
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(text);
    box.setIcon(icon == Ui::Icon::Warning       ? QMessageBox::Warning
                : icon == Ui::Icon::Information ? QMessageBox::Information
                                                : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    size_for_touch(box);
}

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

void QtUi::message(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(active_parent(parent_));
    set_up_message_box(box, text, title, icon);
    // A message of a print (the page-change message) is the one thing that
    // takes input while the print runs.
    if (print_guard_)
        print_guard_->allow_input_to(&box);
    box.exec();
    // Reset after exec, so the guard's dialog does not outlive the box.
    if (print_guard_)
        print_guard_->allow_input_to(nullptr);
}

QList<QAbstractButton*> set_up_task_box(QMessageBox& box, const Ui::TaskDialog& dialog)
{
    box.setWindowTitle(dialog.title);
    box.setText(dialog.instruction);
    box.setInformativeText(dialog.content);
    box.setDetailedText(dialog.expanded);
    box.setIcon(QMessageBox::Warning);
    QList<QAbstractButton*> buttons;
    for (const QString& caption : dialog.buttons) {
        buttons.append(box.addButton(caption, QMessageBox::ActionRole));
    }
    if (!buttons.isEmpty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.first()));
    // The expander keeps the system's own captions; Qt relabels its details
    // button on each click, so ours are set again after that.
    size_for_touch(box);
    // Each box button that is not in `buttons` gets the expander captions.
    for (QAbstractButton* expander : box.buttons()) {
        if (buttons.contains(expander))
            continue;
        expander->setText(kExpandCaption);
        expander->setMinimumWidth(
            std::max(expander->minimumWidth(), expander->fontMetrics().horizontalAdvance(kExpandCaption) + 32));
        // Each expander keeps its own open flag in the lambda, flipped on every click.
        QObject::connect(expander, &QAbstractButton::clicked, expander, [expander, open = false]() mutable {
            open = !open;
            expander->setText(open ? kCollapseCaption : kExpandCaption);
        });
    }
    return buttons;
}

int QtUi::task_dialog(const TaskDialog& dialog)
{
    QMessageBox box(active_parent(parent_));
    const QList<QAbstractButton*> buttons = set_up_task_box(box, dialog);
    box.exec();
    const int index = int(buttons.indexOf(box.clickedButton()));
    // A box closed without a button counts as its last button: with three buttons this returns 2.
    return index < 0 ? int(buttons.size()) - 1 : index;
}

void QtUi::set_busy(bool busy)
{
    // Each true pushes a cursor that one false pops, so the calls have to pair up.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<QString> QtUi::run_prompt(PromptMode mode)
{
    return prompt_runner_ ? prompt_runner_(mode) : std::nullopt;
}

std::optional<QString> QtUi::run_amount_entry() { return amount_entry_runner_ ? amount_entry_runner_() : std::nullopt; }

void QtUi::show_screen(Screen screen)
{
    const auto it = screens_.constFind(screen);
    if (it == screens_.constEnd())
        return;
    // The dialog is sized before exec, which then shows it at that size.
    if (it->sizing == Sizing::Maximized)
        size_maximized(it->dialog);
    it->dialog->exec();
}

void size_maximized(QWidget* screen)
{
    // A kiosk station (QUIL_FULL_SCREEN=1) covers the desktop's panels too.
    const bool full_screen = screens_full_screen();
    if (QScreen* display = screen->screen())
        screen->setGeometry(full_screen ? display->geometry() : display->availableGeometry());
    // The state flag is added to the current state rather than replacing it.
    screen->setWindowState(screen->windowState() | (full_screen ? Qt::WindowFullScreen : Qt::WindowMaximized));
}

void show_maximized(QWidget* screen)
{
    size_maximized(screen);
    screen->show();
}

void QtUi::grid_changed()
{
    if (grid_listener_)
        grid_listener_();
}

void QtUi::set_printing(bool printing)
{
    // Only the outermost of nested prints starts the guard, timer and cursor. A print inside a
    // print only raises the depth: going from 0 to 1 starts them, going from 1 to 2 does not.
    if (printing && printing_depth_++ == 0) {
        print_guard_ = std::make_unique<PrintGuard>();
        printing_since_.start();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (!printing && --printing_depth_ == 0) {
        // The note is deleted before the guard goes, and resetting the guard reposts the timers it
        // held.
        delete printing_note_.data();
        QApplication::restoreOverrideCursor();
        print_guard_.reset();
    }
}

void QtUi::keep_painting()
{
    if (!print_guard_)
        return;
    QWidget* window = active_parent(parent_);
    // The note appears on the first call at least 300 ms into the print. A note 200 wide on a
    // window 800 wide sits at x = 300.
    if (!printing_note_ && window && printing_since_.elapsed() >= kPrintingNoteAfterMs) {
        printing_note_ = new QLabel(kPrintingNote, window);
        printing_note_->setObjectName(QStringLiteral("printing_note"));
        printing_note_->setAlignment(Qt::AlignCenter);
        printing_note_->setStyleSheet(
            QStringLiteral("background: #fff8c4; border: 2px solid #806000; font-size: 24pt; padding: 16px;"));
        printing_note_->adjustSize();
        printing_note_->move((window->width() - printing_note_->width()) / 2,
                             (window->height() - printing_note_->height()) / 2);
        printing_note_->show();
        printing_note_->raise();
    }
    // Pending events run through the guard here: paints happen, input is dropped and timers are
    // held.
    QApplication::processEvents();
}

} // namespace quil
