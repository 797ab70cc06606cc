/*
 * oz_ekle_frm is the options dialog. It shows the options text in a memo, common and detail option
 * lists, and a phone-style keypad that appears when the memo is touched. Every edit goes through
 * ItemOptions, and the memo is then redrawn from options_.text(). showing_text_ keeps that redraw
 * from being read back as typing, and last_key_ with last_tap_ decide whether a keypad tap cycles
 * through a key's letters.
 */
#include "orders/oz_ekle_frm.h"

#include "orders/item_options.h"
#include "orders/phone_keypad.h"
#include "terminal/terminal.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quil {

namespace {

// Taps of one key closer together than this cycle through its letters.
constexpr qint64 kCycleMilliseconds = 1000;

} // namespace

oz_ekle_frm::oz_ekle_frm(Terminal& t, ItemOptions& options, QWidget* parent) : QDialog(parent), t_(t), options_(options)
{
    setObjectName(QStringLiteral("oz_ekle_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Ürün Özellikleri"));
    setWindowState(Qt::WindowMaximized);
    build();
}

void oz_ekle_frm::build()
{
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("mmo1"));
    memo_->setMaximumHeight(120);
    QFont font = memo_->font();
    font.setPointSize(16);
    memo_->setFont(font);
    // The filter watches presses on the memo's viewport so it can show the keypad.
    memo_->viewport()->installEventFilter(this);
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { typed(); });

    common_ = touch_list(QStringLiteral("cxGrid1"), {}, this);
    details_ = touch_list(QStringLiteral("cxGrid3"), {}, this);
    // Long options wrap onto more lines instead of running out of the list.
    for (QTableWidget* list : {common_, details_})
        keep_columns_whole(list, 0);
    // The pick runs through t_.handle, and the memo is redrawn afterwards whether the pick
    // succeeded or not.
    connect(common_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        t_.handle([&] { options_.pick_common(row); });
        show_text();
    });
    connect(details_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        t_.handle([&] { options_.pick_detail(row); });
        show_text();
    });

    auto* clear = touch_button(QStringLiteral("Temizle"), QStringLiteral("btn1"), this);
    auto* take = touch_button(QStringLiteral("Ekle"), QStringLiteral("btngris"), this);
    auto* close = touch_button(QStringLiteral("Kapat"), QStringLiteral("btn3"), this);
    connect(clear, &QPushButton::clicked, this, [this] {
        options_.clear();
        show_text();
    });
    connect(take, &QPushButton::clicked, this, [this] {
        // Only "Ekle" takes the options before closing; "Kapat" rejects without taking them.
        options_.take();
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    keypad_ = build_keypad();
    keypad_->hide();

    // The keypad opens beside the lists, which keep their height for the rows.
    auto* lists = new QHBoxLayout;
    lists->addWidget(common_, 1);
    lists->addWidget(details_, 1);
    lists->addWidget(keypad_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {clear, take, close})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
}

QWidget* oz_ekle_frm::build_keypad()
{
    auto* keypad = new QWidget(this);
    keypad->setObjectName(QStringLiteral("klamye"));
    auto* grid = new QGridLayout(keypad);
    // Laid out three per row: index i goes to row i / 3, column i % 3, so "*" (index 9) lands at
    // row 3, column 0.
    const QStringList keys = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "*", "0", "Back"};
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        QPushButton* button =
            touch_button(key, QStringLiteral("klamye_") + (key == "*" ? QStringLiteral("star") : key), keypad);
        connect(button, &QPushButton::clicked, this, [this, key] { tap(key); });
        grid->addWidget(button, i / 3, i % 3);
    }
    return keypad;
}

void oz_ekle_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show that comes from the window system leaves the lists, text and keypad as they were;
    // only a show started by the application refills them.
    if (event->spontaneous())
        return;
    fill_list(common_, options_.common(), [](const Row& row, int) { return row.text(QStringLiteral("OZELLIK")); });
    fill_list(details_, options_.details(), [](const Row& row, int) { return row.text(QStringLiteral("DETAY")); });
    for (QTableWidget* list : {common_, details_})
        fit_whole_columns(list, 0);
    keypad_->hide();
    show_text();
    memo_->setFocus();
}

bool oz_ekle_frm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memo_->viewport() && event->type() == QEvent::MouseButtonPress)
        keypad_->setVisible(true);
    return QDialog::eventFilter(watched, event);
}

void oz_ekle_frm::show_text()
{
    // setPlainText emits textChanged, and the flag makes typed() ignore that signal.
    showing_text_ = true;
    memo_->setPlainText(options_.text());
    memo_->moveCursor(QTextCursor::End);
    showing_text_ = false;
}

void oz_ekle_frm::typed()
{
    if (showing_text_)
        return;
    // When ItemOptions refuses the typed text, the memo goes back to the options' current text.
    if (!options_.type_text(memo_->toPlainText()))
        show_text();
}

void oz_ekle_frm::tap(const QString& key)
{
    // A tap counts as a repeat only for the same key within 1000 ms: "2" tapped twice 400 ms apart
    // repeats, while taps 1.2 s apart do not.
    const bool repeat = key == last_key_ && last_tap_.isValid() && last_tap_.elapsed() < kCycleMilliseconds;
    last_key_ = key;
    last_tap_.start();
    options_.type_text(phone_tap(options_.text(), key, repeat));
    show_text();
}

} // namespace quil
