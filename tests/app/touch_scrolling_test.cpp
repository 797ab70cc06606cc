// Lists and the table grid scroll under a dragging finger; a drag touches no row,
// a tap still does.
#include "screen_driver.h"
#include "widget_app.h"
#include "widgets/grid_view.h"
#include "widgets/touch_widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QScroller>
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

// Lets the screen run until `done` holds, at most a generous while on a busy machine.
bool runs_until(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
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
        const auto connection = QObject::connect(view, &QTableWidget::cellClicked, [&] { ++clicked; });
        QWidget* surface = view->viewport();
        const QPoint start(surface->width() / 2, surface->height() - 20);

        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(surface, start - QPoint(0, 20 * step));
        // The list follows the finger at the screen's frame rate.
        EXPECT_TRUE(runs_until([&] { return view->verticalScrollBar()->value() > 0; }));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, start - QPoint(0, 200));
        QScroller* scroller = QScroller::scroller(surface);
        scroller->stop();
        EXPECT_TRUE(runs_until([&] { return scroller->state() == QScroller::Inactive; }));

        EXPECT_EQ(clicked, 0);
        EXPECT_TRUE(view->selectedItems().isEmpty());

        QTest::mouseClick(surface, Qt::LeftButton, {}, start);
        EXPECT_EQ(clicked, 1);
        EXPECT_EQ(view->selectedItems().size(), 1);
        QObject::disconnect(connection);
        view->hide();
    }
}
