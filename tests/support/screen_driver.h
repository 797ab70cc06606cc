#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <stdexcept>

namespace quil::test {

// Drives a screen through its named controls, as a touch would. A control that is
// not there throws with its name, which fails the test that asked for it.
template <typename T> T* control(QWidget& screen, const QString& name)
{
    T* found = screen.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("no control " + name.toStdString());
    return found;
}

// Presses the named button.
void click(QWidget& screen, const QString& button);
// Presses the named buttons in turn.
void click_all(QWidget& screen, const QStringList& buttons);
// Touches (or touches twice) the row of the named list whose first cell shows `text`.
void click_row(QWidget& screen, const QString& list, const QString& text);
void double_click_row(QWidget& screen, const QString& list, const QString& text);
// Touches the cell of a table (a grid of tables, for one) at `row` and `column`.
void click_cell(QTableWidget& table, int row, int column);
// The text of the named line edit.
QString text_of(QWidget& screen, const QString& line_edit);

// Screens without a title bar for one scope, as on a kiosk station (QUIL_FULL_SCREEN=1).
class FullScreenStation {
public:
    FullScreenStation() { qputenv("QUIL_FULL_SCREEN", "1"); }
    ~FullScreenStation() { qunsetenv("QUIL_FULL_SCREEN"); }
    FullScreenStation(const FullScreenStation&) = delete;
    FullScreenStation& operator=(const FullScreenStation&) = delete;
};

// Shows a screen on a display of `size`: as large as the display, or as large as
// the screen makes itself (a dialog of its own size, or one that cannot shrink).
void show_on_display(QWidget& screen, QSize size);
// Where `control` lies on `screen`.
QRect rect_on(QWidget& screen, const QWidget* control);
// The buttons shown on `screen` that do not lie whole inside it, by name and caption.
QStringList buttons_outside(QWidget& screen);

} // namespace quil::test
