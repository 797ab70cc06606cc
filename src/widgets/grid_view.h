#pragma once

#include "terminal/grid_model.h"

#include <QTableWidget>

namespace quil {

// The table grid on screen: one touchable cell per table, coloured by its state;
// the selected cell is lime with red text. The selection keeps its position when
// the grid is repainted.
class GridView : public QTableWidget {
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);

    void show_model(const GridModel& model);

    // The colour of a colour number (blue, green, red from the high byte).
    static QColor colour(int number);

    // Rows are as high as a cell's three lines (number, waiter, total) at least and
    // share the visible height: the grid shows as many whole rows as it has room
    // for, never one cut at its bottom edge.
    int min_row_height() const;
    static constexpr int kPointSize = 15;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit_rows();
};

} // namespace quil
