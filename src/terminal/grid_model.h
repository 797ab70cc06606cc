#pragma once

#include <QList>
#include <QString>

namespace quil {

// One cell of the table grid as rebuild_grid leaves it; the main screen paints it.
struct GridCell {
    QString text;              // lines separated by a lone CR (character 13)
    int colour = -1;           // colour number (blue, green, red from the high byte), -1: none
    bool small_number = false; // the table number's two characters drawn at 6 points
};

// Row-major cells of the current hall's grid.
struct GridModel {
    int columns = 0;
    int rows = 0;
    QList<GridCell> cells; // columns * rows
    QString read_at;       // the time of day the tables were read

    GridCell& at(int column, int row) { return cells[row * columns + column]; }
    const GridCell& at(int column, int row) const { return cells[row * columns + column]; }
};

} // namespace quil
