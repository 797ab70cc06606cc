/*
 * Shows a GridModel as a table of centred, bold cells and keeps its row heights fitted to the
 * viewport. show_model sizes the table, calls fit_rows and fills or refreshes one item per cell,
 * and resizeEvent refits the rows whenever the viewport changes. Cell text is reshaped for display
 * by shown_text, while the raw text stays in Qt::UserRole.
 */
#include "widgets/grid_view.h"

#include "widgets/touch_widgets.h"

#include <QHeaderView>

namespace quil {

namespace {

// Lines of a cell are separated by a lone CR and the table number is followed by
// blanks; the view breaks lines at LF and centres each line without its blanks.
QString shown_text(const QString& text)
{
    // For example "12   \rAli\r45,00" becomes "12\nAli\n45,00": it is split at CR, trailing blanks
    // are chopped from each line, and the lines are joined with LF.
    QStringList lines = text.split(QChar('\r'));
    for (QString& line : lines)
        while (line.endsWith(' '))
            line.chop(1);
    return lines.join(QChar('\n'));
}

} // namespace

GridView::GridView(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("grid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    // Wrapping is off, so a cell breaks only at the LF that shown_text puts in.
    setWordWrap(false);
    setStyleSheet(QStringLiteral("QTableWidget { background: white; gridline-color: #808080; }"
                                 "QTableWidget::item:selected { background: lime; color: red; }"));
    touch_scrolling(this);
    QFont cell_font = font();
    cell_font.setPointSize(kPointSize);
    cell_font.setBold(true);
    setFont(cell_font);
}

int GridView::min_row_height() const
{
    constexpr int kLines = 3;
    constexpr int kMargin = 12;
    return kLines * fontMetrics().lineSpacing() + kMargin;
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    fit_rows();
}

void GridView::fit_rows()
{
    const int height = viewport()->height();
    // With a line spacing of 20 the minimum is 72. A viewport 500 high then fits 500 / 72 = 6
    // rows, each 500 / 6 = 83 high, filling 498 pixels.
    const int shown = std::max(1, height / min_row_height());
    const int row_height = std::max(min_row_height(), height / shown);
    // The default covers rows the table adds later; the loop sets the rows that already exist.
    verticalHeader()->setDefaultSectionSize(row_height);
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, row_height);
}

QColor GridView::colour(int number) { return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF); }

void GridView::show_model(const GridModel& model)
{
    setColumnCount(model.columns);
    setRowCount(model.rows);
    // Called after setRowCount, so rows just added get the fitted height too.
    fit_rows();
    QFont small = font();
    small.setPointSize(kPointSize - 4);
    for (int row = 0; row < model.rows; ++row) {
        for (int column = 0; column < model.columns; ++column) {
            const GridCell& cell = model.at(column, row);
            QTableWidgetItem* cell_item = item(row, column);
            // An existing item is reused and only a missing cell gets a new one, so a repaint does
            // not reset the table's selection.
            if (!cell_item) {
                cell_item = new QTableWidgetItem;
                cell_item->setTextAlignment(Qt::AlignCenter);
                cell_item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                setItem(row, column, cell_item);
            }
            cell_item->setText(shown_text(cell.text));
            cell_item->setData(Qt::UserRole, cell.text);
            // A negative colour number leaves the default background. Otherwise 0x0000FF, for
            // example, gives red 255, green 0 and blue 0.
            cell_item->setBackground(cell.colour < 0 ? QBrush() : QBrush(colour(cell.colour)));
            cell_item->setFont(cell.small_number ? small : font());
        }
    }
}

} // namespace quil
