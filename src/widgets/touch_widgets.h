#pragma once

#include "store/row.h"

#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace quil {

struct Selection;

// Building blocks of the order-taking screens, sized for a finger on a 10-inch tablet.
// The touch screens' text size.
void touch_font(QWidget* widget);
QPushButton* touch_button(const QString& caption, const QString& name, QWidget* parent);
// A read-only list with whole-row selection; `headers` empty hides the header.
QTableWidget* touch_list(const QString& name, const QStringList& headers, QWidget* parent);
// Every column but `giving_way` shows whole at any width of the list: as wide as
// its texts and its header, up to half the list (longer texts wrap onto more
// lines). `giving_way` takes what is left and cuts its texts short; the list never
// scrolls sideways. The columns follow the list's size; after a fill, call
// fit_whole_columns.
void keep_columns_whole(QTableWidget* list, int giving_way);
void fit_whole_columns(QTableWidget* list, int giving_way);
// Fills a list with one line per row, each cell from `cell(row, column)`; the
// `numeric` columns are right-aligned.
void fill_list(QTableWidget* list, const Rows& rows, const std::function<QString(const Row&, int)>& cell,
               const QList<int>& numeric = {});
// A list (or the grid) that scrolls under a dragging finger and runs on a little
// after it lifts (drag_scrolling.h), with scroll bars a finger can take hold of.
void touch_scrolling(QAbstractItemView* view);
// A drop-down list for a finger: a touch anywhere on it opens the list when the
// touch ends (also on one that takes free text), and its rows are as high as a list's.
void touch_combo(QComboBox* box);
// The line under a screen's caption that names the selected table (lblWhere),
// and filling it: hidden while no table is selected.
QLabel* place_label(QWidget* parent);
void show_table_place(QLabel* label, const Selection& selection);
// A label that runs `on_click` when touched (displays that react to a tap).
QLabel* touch_label(const QString& name, QWidget* parent, std::function<void()> on_click);

} // namespace quil
