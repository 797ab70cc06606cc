#pragma once

#include <QString>
#include <QStringList>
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
// The text of the named line edit.
QString text_of(QWidget& screen, const QString& line_edit);

} // namespace quil::test
