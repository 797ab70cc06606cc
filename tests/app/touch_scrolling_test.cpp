// Lists and the table grid scroll under a dragging finger; a drag touches no row,
// a tap still does.
#include "screen_driver.h"
#include "widget_app.h"
#include "widgets/grid_view.h"
#include "widgets/touch_widgets.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

// A grid of 30 rows of tables, as a large hall has.
GridModel large_hall()
{
    GridModel model;
    model.columns = 6;
    model.rows = 30;
    model.cells.resize(model.columns * model.rows);
    for (int i = 0; i < model.cells.size(); ++i)
        model.cells[i].text = QString::number(i + 1) + QStringLiteral("    ");
    return model;
}

} // namespace

TEST(TouchScrolling, ADragScrollsAndTouchesNoRowATapTouchesOne)
{
    widget_app();
    GridView grid;
    grid.show_model(large_hall());
    QTableWidget* list = touch_list(QStringLiteral("cxGrid1"), {}, nullptr);
    list->setRowCount(60);
    for (int r = 0; r < 60; ++r)
        list->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    const std::unique_ptr<QTableWidget> owned(list);

    for (QTableWidget* view : {static_cast<QTableWidget*>(&grid), list}) {
        SCOPED_TRACE(view->objectName().toStdString());
        show_on_display(*view, QSize(400, 300));
        int clicked = 0;
        int double_clicked = 0;
        const auto connection = QObject::connect(view, &QTableWidget::cellClicked, [&] { ++clicked; });
        const auto double_connection =
            QObject::connect(view, &QTableWidget::cellDoubleClicked, [&] { ++double_clicked; });
        QWidget* surface = view->viewport();
        const QPoint start(surface->width() / 2, surface->height() - 20);

        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(surface, start - QPoint(0, 20 * step));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, start - QPoint(0, 200));
        EXPECT_GT(view->verticalScrollBar()->value(), 0);
        EXPECT_EQ(clicked, 0);
        EXPECT_TRUE(view->selectedItems().isEmpty());

        QTest::mouseClick(surface, Qt::LeftButton, {}, start);
        EXPECT_EQ(clicked, 1);
        EXPECT_EQ(view->selectedItems().size(), 1);

        // A double tap as the window system sends it: the second press brings the
        // double click with it.
        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        QTest::mouseDClick(surface, Qt::LeftButton, {}, start);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, start);
        EXPECT_EQ(double_clicked, 1);
        QObject::disconnect(connection);
        QObject::disconnect(double_connection);
        view->hide();
    }
}
