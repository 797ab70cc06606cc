#pragma once

#include "store/row.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace quil {

// Building blocks of the order-taking screens, sized for a finger on a 10-inch tablet.
// The touch screens' text size.
void touch_font(QWidget* widget);
QPushButton* touch_button(const QString& caption, const QString& name, QWidget* parent);
// A read-only list with whole-row selection; `headers` empty hides the header.
QTableWidget* touch_list(const QString& name, const QStringList& headers, QWidget* parent);
// Columns as wide as their texts, so that nothing is cut; `stretched` takes the
// width left over.
void size_columns_to_content(QTableWidget* list, int stretched);
// Fills a list with one line per row, each cell from `cell(row, column)`; the
// `numeric` columns are right-aligned.
void fill_list(QTableWidget* list, const Rows& rows, const std::function<QString(const Row&, int)>& cell,
               const QList<int>& numeric = {});
// A label that runs `on_click` when touched (displays that react to a tap).
QLabel* touch_label(const QString& name, QWidget* parent, std::function<void()> on_click);

} // namespace quil
