/*
 * The main table screen: a dialog with a hall chooser, a waiter label, a row of bill, detail and
 * kitchen buttons, an optional extended row, an advance-payment panel and the table grid. Every
 * button, grid touch and timer tick goes through run(), which hands the work to the terminal's
 * handle() with its own not-done message and then lets show_state() redraw the grid from t_.grid,
 * set which buttons are enabled and start or stop the refresh timer. show_for() fills the hall
 * list and builds the grid. showing_table() wraps actions that return a table, so the advance
 * panel follows them.
 */
#include "app/anamenu_frm.h"

#include "bill_printing/bill_print.h"
#include "kitchen/course_firing.h"
#include "kitchen/kitchen_send.h"
#include "payment/main_buttons.h"
#include "tables/bill_transfer.h"
#include "tables/grid.h"
#include "tables/main_screen.h"
#include "tables/table_selection.h"
#include "terminal/terminal.h"
#include "widgets/grid_view.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quil {

namespace {

constexpr int kButtonHeight = 72;
constexpr int kButtonPointSize = 18;

// Returns a named row with a margin-free horizontal layout; add_button() and the advance panel add
// their widgets through row->layout(), so every row must come from here.
QWidget* button_row(QWidget* parent, const QString& name)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return row;
}

} // namespace

// odet1_ and odet2_ are created with advance_ as their parent, which works only while advance_ is
// declared before them in the class, since members are initialised in declaration order.
anamenu_frm::anamenu_frm(Terminal& t, QWidget* parent)
    : QDialog(parent), t_(t), possecim_(new QComboBox(this)), waiter_(new QLabel(this)), grid_(new GridView(this)),
      advance_(button_row(this, QStringLiteral("pnlAdvance"))), odet1_(new QLabel(advance_)),
      odet2_(new QLabel(advance_))
{
    setObjectName(QStringLiteral("anamenu_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("ZarnQUIL"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    possecim_->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 64px; }"));
    possecim_->setObjectName(QStringLiteral("possecim"));
    possecim_->setMinimumHeight(kButtonHeight);
    touch_combo(possecim_);
    QFont chooser_font = possecim_->font();
    chooser_font.setPointSize(kButtonPointSize);
    possecim_->setFont(chooser_font);
    // Qt emits activated only when the user picks an entry, so the setCurrentIndex calls in
    // show_for() never trigger choose_hall().
    connect(possecim_, &QComboBox::activated, this, [this](int index) {
        run([this, index] { choose_hall(t_, possecim_->itemText(index)); }, QStringLiteral("Salon değiştirilemedi."));
    });

    waiter_->setObjectName(QStringLiteral("lblWaiter"));
    waiter_->setFont(chooser_font);
    waiter_->setMinimumHeight(kButtonHeight);
    waiter_->hide();

    QWidget* pnl4 = button_row(this, QStringLiteral("pnl4"));
    btnFis_ = add_button(QStringLiteral("btnFis"), QStringLiteral("Adisyon"), pnl4, btnFisClick,
                         QStringLiteral("Adisyon yazdırılamadı."));
    add_button(QStringLiteral("btn1"), QStringLiteral("Masa Detay"), pnl4, show_table_detail,
               QStringLiteral("Masa detayı açılamadı."));
    add_button(QStringLiteral("btn18"), QStringLiteral("Marş"), pnl4, btn18Click,
               QStringLiteral("Marş gönderilemedi."));
    // The send runs from order entry; the main screen keeps it out of sight.
    btnGonder_ = add_button(QStringLiteral("btnGonder"), QStringLiteral("Gönde&r"), pnl4, btnGonderClick,
                            QStringLiteral("Sipariş mutfağa gönderilemedi."));
    // Though hidden, the button is still enabled or disabled by show_state().
    btnGonder_->hide();

    // Bill transfer, customer account, discount, closing and covers are kept out
    // of the waiters' reach unless quil.conf asks for them.
    QWidget* extended = button_row(this, QStringLiteral("pnlExtended"));
    add_button(QStringLiteral("btn_hes_trans"), QStringLiteral("H.Trns"), extended, mark_bill_for_transfer,
               QStringLiteral("Hesap aktarılamadı."));
    add_button(QStringLiteral("btnHizliHesapKes"), QStringLiteral("Cari"), extended, choose_customer_account,
               QStringLiteral("Cari hesap seçilemedi."));
    add_button(QStringLiteral("btn13"), QStringLiteral("ind"), extended, showing_table(enter_discount),
               QStringLiteral("İndirim girilemedi."));
    add_button(QStringLiteral("btnyenihsp"), QStringLiteral("Hsp"), extended, showing_table(pay_bill),
               QStringLiteral("Hesap kapatılamadı."));
    // The covers and cover charge fields take a tap; in this row they are buttons.
    add_button(QStringLiteral("kuv_ed"), QStringLiteral("Kuver"), extended, showing_table(enter_covers),
               QStringLiteral("Kuver sayısı girilemedi."));
    add_button(QStringLiteral("ktp"), QStringLiteral("Kuver Fiyatı"), extended, showing_table(enter_cover_price),
               QStringLiteral("Kuver fiyatı girilemedi."));
    // The extended row is built in every case; settings.extended_buttons only decides whether it
    // is visible.
    extended->setVisible(t_.settings.extended_buttons);

    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Qt reports (row, column), but gridClickCell takes the column first; the table it returns
        // fills the advance panel.
        run([this, row, column] { show_advance(gridClickCell(t_, column, row)); }, QStringLiteral("Masa seçilemedi."));
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { run([this] { gridDblClickCell(t_); }, QStringLiteral("Masa açılamadı.")); });

    advance_->layout()->addWidget(new QLabel(QStringLiteral("Kapora Bakiye"), advance_));
    odet1_->setObjectName(QStringLiteral("odet1"));
    odet2_->setObjectName(QStringLiteral("odet2"));
    advance_->layout()->addWidget(odet1_);
    advance_->layout()->addWidget(odet2_);
    // Stays hidden until show_for() gets view.advance_visible from main_screen_show().
    advance_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    // The hall and who works it share the top row.
    auto* top = new QHBoxLayout;
    top->addWidget(possecim_, 1);
    top->addWidget(waiter_);
    layout->addLayout(top);
    layout->addWidget(pnl4);
    layout->addWidget(extended);
    layout->addWidget(advance_);
    layout->addWidget(grid_, 1);

    // Only the interval is set here; show_state() or grid_rebuilt() start the timer once
    // t_.refresh_timer_on is true.
    tmr_.setInterval(kRefreshIntervalMs);
    connect(&tmr_, &QTimer::timeout, this,
            [this] { run([this] { refresh_tick(t_); }, kTouchNotDone, OutageNotice::Silent); });
}

QPushButton* anamenu_frm::add_button(const QString& name, const QString& caption, QWidget* row,
                                     const std::function<void(Terminal&)>& action, const QString& not_done)
{
    auto* button = new QPushButton(caption, row);
    button->setObjectName(name);
    button->setMinimumHeight(kButtonHeight);
    // Buttons take no keyboard focus, so a tap leaves focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    QFont button_font = button->font();
    button_font.setPointSize(kButtonPointSize);
    button_font.setBold(true);
    button->setFont(button_font);
    row->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this,
            [this, action, not_done] { run([this, action] { action(t_); }, not_done); });
    return button;
}

void anamenu_frm::show_for(const QString& hall)
{
    // With the index at -1 the hall name shows as placeholder text, and it stays there if
    // findText() cannot find the hall in the loaded list.
    possecim_->setPlaceholderText(hall);
    possecim_->setCurrentIndex(-1);
    run(
        [this, hall] {
            const MainScreenView view = main_screen_show(t_, hall);
            possecim_->addItems(view.halls);
            possecim_->setCurrentIndex(possecim_->findText(hall));
            possecim_->setVisible(view.hall_chooser_visible);
            advance_->setVisible(view.advance_visible);
        },
        QStringLiteral("Salonlar yüklenemedi."));
    // A separate run, so the grid is still rebuilt, with its own message, when loading the halls
    // fails.
    run([this] { rebuild_grid(t_); }, QStringLiteral("Masalar yüklenemedi."));
}

void anamenu_frm::show_waiter(const QString& waiter)
{
    waiter_->setText(QStringLiteral("Garson: ") + waiter);
    waiter_->setVisible(!waiter.trimmed().isEmpty());
}

void anamenu_frm::run(const std::function<void()>& handler, const QString& not_done, OutageNotice notice)
{
    t_.handle(handler, notice, not_done);
    // Runs whatever the handler's outcome, so the screen always shows what the handler left in t_.
    show_state();
}

void anamenu_frm::show_state()
{
    grid_->show_model(t_.grid);
    // The bill and send buttons swap: bill only while no lines wait for the kitchen, send only
    // while some do.
    btnFis_->setEnabled(!t_.selection.lines_waiting);
    btnGonder_->setEnabled(t_.selection.lines_waiting);
    if (!t_.refresh_timer_on)
        tmr_.stop();
    else if (!tmr_.isActive())
        tmr_.start();
}

std::function<void(Terminal&)> anamenu_frm::showing_table(std::optional<SelectedTable> (*action)(Terminal&))
{
    // Actions that return no table leave the advance panel as it was.
    return [this, action](Terminal& t) {
        if (const std::optional<SelectedTable> table = action(t))
            show_advance(*table);
    };
}

void anamenu_frm::show_advance(const SelectedTable& table)
{
    // An empty table number means no table is loaded, so the advance shows "0"; the balance shows
    // only when the table has an advance.
    const bool loaded = !table.number.isEmpty();
    odet1_->setText(loaded ? table.advance.grouped() : QStringLiteral("0"));
    odet2_->setText(table.has_advance() ? table.balance().grouped() : QStringLiteral("0"));
}

void anamenu_frm::grid_rebuilt()
{
    // Unlike show_state(), this leaves the buttons alone and calls start() even on a running
    // timer, which restarts its interval.
    grid_->show_model(t_.grid);
    if (t_.refresh_timer_on)
        tmr_.start();
}

// The main screen stays open for the whole run.
void anamenu_frm::reject() {}

} // namespace quil
