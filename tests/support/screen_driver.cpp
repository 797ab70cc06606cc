/*
 * Drives Qt screens in tests by sending mouse clicks to named controls, found through control<T>.
 * Rows are located by the text of their first cell. show_on_display sizes a screen for layout
 * checks, and buttons_outside lists the buttons that do not fit inside the screen.
 */
#include "screen_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace quil::test {

namespace {

QPoint cell_centre(QTableWidget* list, const QString& text)
{
    // Only the first column is compared, and the first matching row wins; when no row matches, the
    // function throws with the list's name.
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0)->text() == text)
            return list->visualItemRect(list->item(r, 0)).center();
    throw std::runtime_error("no row " + text.toStdString() + " in " + list->objectName().toStdString());
}

} // namespace

void click_cell(QTableWidget& table, int row, int column)
{
    // The point is taken from visualItemRect, which is in viewport coordinates, so the click goes
    // to the viewport and not to the table widget.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.item(row, column)).center());
}

void click(QWidget& screen, const QString& button)
{
    QTest::mouseClick(control<QPushButton>(screen, button), Qt::LeftButton);
}

void click_all(QWidget& screen, const QStringList& buttons)
{
    for (const QString& button : buttons)
        click(screen, button);
}

void click_row(QWidget& screen, const QString& list, const QString& text)
{
    auto* table = control<QTableWidget>(screen, list);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell_centre(table, text));
}

void double_click_row(QWidget& screen, const QString& list, const QString& text)
{
    auto* table = control<QTableWidget>(screen, list);
    const QPoint at = cell_centre(table, text);
    // A plain click comes before the double click, as a real double touch begins with one, so the
    // row is selected before the double click arrives.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

QString text_of(QWidget& screen, const QString& line_edit) { return control<QLineEdit>(screen, line_edit)->text(); }

void show_on_display(QWidget& screen, QSize size)
{
    // The window state is cleared first, so the resize is not overridden by a maximised or
    // full-screen state.
    screen.setWindowState(Qt::WindowNoState);
    screen.resize(size);
    screen.show();
    QApplication::processEvents();
    // A screen that makes itself as large as the display takes the test's display,
    // not the one of the test platform.
    if (screen.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        screen.setWindowState(Qt::WindowNoState);
        screen.resize(size);
        QApplication::processEvents();
    }
}

QRect rect_on(QWidget& screen, const QWidget* control)
{
    // The control's top-left corner mapped into the screen's coordinates, paired with the
    // control's own size.
    return {control->mapTo(&screen, QPoint(0, 0)), control->size()};
}

QStringList buttons_outside(QWidget& screen)
{
    QStringList outside;
    // isVisibleTo counts buttons that would show with the screen, even if it is not shown, and
    // contains requires the whole rectangle to lie inside.
    for (const QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&screen) && !screen.rect().contains(rect_on(screen, button)))
            outside << button->objectName() + " \"" + button->text() + "\"";
    return outside;
}

} // namespace quil::test
