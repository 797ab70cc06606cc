/*
 * Builds the read-only table detail dialog: a short list with the table's row above a stretching
 * list of its order lines, plus a large close button. exec() calls prepare() before showing the
 * dialog maximised. prepare() loads the detail through load_table_detail inside t_.handle and
 * refills both lists, so each showing reflects the database's current state.
 */
#include "tables/detayfrm.h"

#include "tables/table_detail.h"
#include "terminal/terminal.h"
#include "widgets/qt_ui.h"
#include "widgets/screen_frame.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quil {

namespace {

QTableWidget* make_list(QWidget* parent, const QString& name, const QStringList& columns)
{
    // Starts with no rows and takes one column per header label. Cells cannot be edited and a
    // click selects a whole row.
    auto* list = new QTableWidget(0, int(columns.size()), parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(columns);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list->verticalHeader()->setDefaultSectionSize(48);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont list_font = list->font();
    list_font.setPointSize(15);
    list->setFont(list_font);
    return list;
}

// Sets the row count first, then creates one item per cell. Columns whose index is in
// right_aligned are right-aligned and vertically centred.
void fill(QTableWidget* list, const QList<QStringList>& rows, const QList<int>& right_aligned)
{
    list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            if (right_aligned.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list->setItem(r, c, item);
        }
}

} // namespace

detayfrm::detayfrm(Terminal& t, QWidget* parent)
    : QDialog(parent), t_(t), table_list_(make_list(this, QStringLiteral("lstMasa"), kDetailTableColumns)),
      line_list_(make_list(this, QStringLiteral("lstDetay"), kDetailLineColumns))
{
    setObjectName(QStringLiteral("detayfrm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Detay"));
    table_list_->setMaximumHeight(110);

    auto* close_button = new QPushButton(QStringLiteral("Kapat"), this);
    close_button->setObjectName(QStringLiteral("btnKapat"));
    close_button->setMinimumHeight(72);
    QFont button_font = close_button->font();
    button_font.setPointSize(18);
    button_font.setBold(true);
    close_button->setFont(button_font);
    // Closing accepts the dialog, so exec() returns QDialog::Accepted.
    connect(close_button, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_list_);
    // Stretch factor 1 gives the line list all the height the other two widgets leave.
    layout->addWidget(line_list_, 1);
    layout->addWidget(close_button);
}

void detayfrm::prepare()
{
    t_.handle([this] {
        const TableDetail detail = load_table_detail(t_);
        // Column 3 of the table row and columns 2 and 3 of the lines are right-aligned.
        fill(table_list_, detail.table, {3});
        fill(line_list_, detail.lines, {2, 3});
    });
}

int detayfrm::exec()
{
    // Runs before QDialog::exec, so every call shows freshly loaded lists.
    prepare();
    size_maximized(this);
    return QDialog::exec();
}

} // namespace quil
