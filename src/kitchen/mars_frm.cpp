/*
 * Shows the selected table's reserved items from a CourseFiring in a grid and fires the selected
 * one through the same object. The constructor builds the grid and the button and routes every
 * change of the grid's current cell into firing_.select. Each showEvent reloads firing_ under
 * t_.handle and then refills the grid from firing_.rows() and firing_.selected(). The button calls
 * fire, and the dialog closes only when t_.handle returns true for the firing.
 */
#include "kitchen/mars_frm.h"

#include "terminal/terminal.h"
#include "widgets/screen_frame.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quil {

mars_frm::mars_frm(Terminal& t, QWidget* parent) : QDialog(parent), t_(t)
{
    setObjectName(QStringLiteral("mars_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Marş"));

    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName(QStringLiteral("DBAdvGrid1"));
    grid_->setHorizontalHeaderLabels({QString(), QStringLiteral("Ürün Adı"), QStringLiteral("Adet")});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(48);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->setColumnWidth(0, 16);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont font = grid_->font();
    font.setPointSize(16);
    grid_->setFont(font);

    fire_button_ = new QPushButton(QStringLiteral("Marş"), this);
    fire_button_->setObjectName(QStringLiteral("btn1"));
    fire_button_->setMinimumHeight(72);
    fire_button_->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(fire_button_);
    resize(640, 480);

    // Qt reports -1 as the row when no cell is current, and select receives that value unchanged.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { firing_.select(row); });
    connect(fire_button_, &QPushButton::clicked, this, &mars_frm::fire);
}

void mars_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    t_.handle([&] { firing_.load(t_); });
    fill_grid();
}

void mars_frm::fill_grid()
{
    // Blocks currentCellChanged while the rows are rebuilt and the selection is restored, so a
    // refill does not call firing_.select with rows the user never picked.
    const QSignalBlocker block(grid_);
    grid_->setRowCount(int(firing_.rows().size()));
    for (int i = 0; i < firing_.rows().size(); ++i) {
        const Row& row = firing_.rows()[i];
        grid_->setItem(i, 1, new QTableWidgetItem(row.text(QStringLiteral("MADI"))));
        grid_->setItem(i, 2, new QTableWidgetItem(row.text(QStringLiteral("adet"))));
    }
    if (firing_.selected() >= 0)
        grid_->setCurrentCell(firing_.selected(), 1);
}

void mars_frm::fire()
{
    if (t_.handle([&] { firing_.fire(t_); }, OutageNotice::Message, QStringLiteral("Marş gönderilemedi.")))
        accept();
}

} // namespace quil
