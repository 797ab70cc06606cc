/*
 * A Qt dialog shell over CustomerSelection. Its buttons and its list's double-click call the
 * selection's methods through Terminal::handle, and the list is filled from the selection's
 * customers. A program-driven show calls selection.show(), which reloads the list and the caption.
 * When the selection closes, its on_close accepts the dialog.
 */
#include "payment/carisec_frm.h"

#include "terminal/terminal.h"
#include "widgets/qt_ui.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quil {

carisec_frm::carisec_frm(Terminal& t, QWidget* parent) : QDialog(parent), t_(t), selection_(t)
{
    setObjectName(QStringLiteral("carisec_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Müşteri Seçimi"));
    // The title bar carries no close button, so the screen is left through the dialog's own
    // buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    list_ = touch_list(QStringLiteral("cxGrid1"), {QStringLiteral("Cari Unvan"), QStringLiteral("Grup")}, this);
    auto* choose = touch_button(QStringLiteral("&Seç"), QStringLiteral("btn5"), this);
    auto* remove = touch_button(QStringLiteral("Cari Iptal"), QStringLiteral("btncip"), this);
    auto* add = touch_button(QStringLiteral("Yeni Cari"), QStringLiteral("SpeedButton1"), this);
    auto* close = touch_button(QStringLiteral("&Kapat"), QStringLiteral("SpeedButton2"), this);
    // currentRow() is -1 when no row is selected, and choose() ignores it.
    connect(choose, &QPushButton::clicked, this, [this] { run([this] { selection_.choose(list_->currentRow()); }); });
    connect(list_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { run([this, row] { selection_.choose(row); }); });
    connect(remove, &QPushButton::clicked, this, [this] { run([this] { selection_.cancel_account(); }); });
    connect(add, &QPushButton::clicked, this, [this] {
        run([this] { selection_.new_customer(); });
        // new_customer reloads the customer list, so the table is refilled afterwards.
        show_list();
    });
    connect(close, &QPushButton::clicked, this, [this] { run([this] { selection_.close(); }); });
    // accept() is what ends the dialog after "&Seç", "Cari Iptal" and "&Kapat".
    selection_.on_close = [this] { accept(); };

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {choose, remove, add, close})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
}

void carisec_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, e.g. a restore, so the list and the
    // selection are reset only when the program shows the dialog.
    if (event->spontaneous())
        return;
    size_maximized(this);
    run([this] { selection_.show(); });
    setWindowTitle(selection_.caption());
    show_list();
}

void carisec_frm::run(const std::function<void()>& work) { t_.handle(work); }

void carisec_frm::show_list()
{
    fill_list(list_, selection_.customers(), [](const Row& customer, int column) {
        return customer.text(column == 0 ? QStringLiteral("HESADI") : QStringLiteral("Grup"));
    });
    // The first row is preselected, so "&Seç" works without a tap.
    if (list_->rowCount() > 0)
        list_->selectRow(0);
}

} // namespace quil
