/*
 * Offers the payment types as large tappable cards and closes the selected table's bill with the
 * one tapped. Each explicit showing re-reads the types through the terminal's handle, rebuilds one
 * card per type in the same order, and resizes and recentres the dialog around them. A tap finds
 * its type by row and accepts the dialog only when the closing reports success; otherwise the
 * screen stays open.
 */
#include "payment/hizlihesap_frm.h"

#include "payment/bill_closing.h"
#include "terminal/terminal.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace quil {

namespace {

constexpr int kCardHeight = 84;
constexpr int kCardSpacing = 6;
constexpr int kCardPointSize = 20;
constexpr int kMargin = 12;
constexpr int kWidth = 460;
constexpr int kHighest = 640;

} // namespace

hizlihesap_frm::hizlihesap_frm(Terminal& t, QWidget* parent)
    : QDialog(parent), t_(t), where_(place_label(this)), cards_(new QListWidget(this))
{
    setObjectName(QStringLiteral("hizlihesap_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Payment"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cards_->setObjectName(QStringLiteral("DBAdvCardList1"));
    cards_->setSelectionMode(QAbstractItemView::SingleSelection);
    cards_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cards_->setFocusPolicy(Qt::NoFocus);
    cards_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    cards_->setSpacing(kCardSpacing);
    QFont card_font = cards_->font();
    card_font.setPointSize(kCardPointSize);
    card_font.setBold(true);
    cards_->setFont(card_font);
    cards_->setStyleSheet(QStringLiteral(
        "QListWidget { background: palette(window); border: none; }"
        "QListWidget::item { border: 2px solid #5a6b7d; border-radius: 12px; background: #eef3f8; color: #1c2833; }"
        "QListWidget::item:selected { background: #cfe0f1; }"));
    // showEvent adds the cards in types_ order, so a card's row is its index into types_.
    connect(cards_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { DBAdvCardList1Click(cards_->row(item)); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(where_);
    layout->addWidget(cards_);
    // Only a starting size; showEvent sets the real height at each showing.
    setFixedSize(kWidth, kHighest);
}

void hizlihesap_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows the window system raises itself, such as restoring a minimized window, keep the
    // current list; only an explicit show reloads it.
    if (event->spontaneous())
        return;
    show_table_place(where_, t_.selection);
    // Emptied first, so a failed read leaves no cards rather than the previous types.
    types_.clear();
    t_.handle([this] { types_ = payment_types(t_.db); });
    cards_->clear();
    for (const Row& type : types_) {
        auto* card = new QListWidgetItem(type.text(QStringLiteral("odemetipi")), cards_);
        card->setTextAlignment(Qt::AlignCenter);
        card->setSizeHint(QSize(0, kCardHeight));
    }
    // As tall as its cards (a longer list scrolls), centred over the main screen.
    const int cards_height = int(types_.size()) * (kCardHeight + 2 * kCardSpacing) + 2 * kCardSpacing +
                             (where_->isVisibleTo(this) ? where_->sizeHint().height() + layout()->spacing() : 0);
    // The strips drawn above the cards (screen_frame.h) come on top of that; the
    // whole screen stays on the display.
    const int highest = std::min(kHighest, screen()->availableGeometry().height()) - contentsMargins().top();
    // Example: three types with the place label hidden give 3 * 96 + 12 = 300, plus 24 of margins
    // makes 324; no types give 36, raised to the 108 of one card. The whole height never exceeds
    // the smaller of 640 and the available screen height.
    setFixedSize(kWidth,
                 std::clamp(cards_height + 2 * kMargin, kCardHeight + 2 * kMargin, highest) + contentsMargins().top());
    // Centred on the parent's top-level window; without a parent the dialog keeps its position.
    if (QWidget* over = parentWidget())
        move(over->window()->geometry().center() - rect().center());
}

void hizlihesap_frm::DBAdvCardList1Click(int index)
{
    // Skips a row outside types_, including the -1 that row() gives for an item not in the list.
    if (index < 0 || index >= types_.size())
        return;
    const QString type = types_[index].text(QStringLiteral("odemetipi"));
    if (t_.handle([&] { close_bill(t_, type); }, OutageNotice::Message, QStringLiteral("Hesap kapatılamadı.")))
        accept();
}

} // namespace quil
