/*
 * Builds the order entry dialog: a group list, an item list, the queue of lines, a keypad with the
 * quantity display, five action buttons and hidden fields, all driven by one OrderEntry. Every
 * touch hands its work to the entry through run, which wraps it in the terminal's guard and then
 * refreshes the display and the hidden fields. A show that the program itself starts loads the
 * menu and fills the three lists. "Gönder" and "Kpt" leave through leave, which accepts only when
 * the handler succeeded, and done closes the entry however the dialog ends.
 */
#include "orders/ekle_frm.h"

#include "terminal/terminal.h"
#include "widgets/keypad_panel.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quil {

namespace {

// What the notice strip says when a touch of this screen failed.
const QString kNotAdded = QStringLiteral("Ürün eklenemedi.");
const QString kMenuNotShown = QStringLiteral("Menü gösterilemedi.");

// A read-only field kept out of sight under its object name; show_fields keeps its text in step
// with the entry.
QLineEdit* hidden_field(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->hide();
    return field;
}

} // namespace

// The entry works on the same terminal as the screen; the frame, title and window state are set
// before build lays out the controls.
ekle_frm::ekle_frm(Terminal& t, QWidget* parent) : QDialog(parent), t_(t), entry_(t)
{
    setObjectName(QStringLiteral("ekle_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Ürün Ekle"));
    setWindowState(Qt::WindowMaximized);
    build();
}

void ekle_frm::build()
{
    groups_ = touch_list(QStringLiteral("cxGrid3"), {QStringLiteral("GRUP")}, this);
    items_ = touch_list(QStringLiteral("cxGrid2"), {QStringLiteral("ADI"), QStringLiteral("SFIYAT")}, this);
    queue_ = touch_list(QStringLiteral("cxGrid1"),
                        {QStringLiteral("Ürün Adı"), QStringLiteral("Extra"), QStringLiteral("Adet")}, this);
    // The quantity and the extras of every line show whole before "Gönder"; the name gives way.
    keep_columns_whole(queue_, 0);
    // Typed keys reach the quantity: the lists take no keyboard focus.
    for (QTableWidget* list : {groups_, items_, queue_})
        list->setFocusPolicy(Qt::NoFocus);

    // The item list depends on the group, so it is redrawn even when the selection failed and the
    // guard left its notice.
    connect(groups_, &QTableWidget::cellClicked, this, [this](int row, int) {
        run([&] { entry_.select_group(row); }, kMenuNotShown);
        show_items();
    });
    connect(items_, &QTableWidget::cellClicked, this,
            [this](int row, int) { run([&] { entry_.select_item(row); }, kMenuNotShown); });
    // The select and the add run in one guarded handler: when the select throws, nothing is added,
    // and the queue is redrawn either way.
    connect(items_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        run(
            [&] {
                entry_.select_item(row);
                entry_.add();
            },
            kNotAdded);
        show_queue();
    });
    // The row index goes straight to the entry, which relies on show_queue having filled the list
    // in the order of entry_.queue().
    connect(queue_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        run([&] { entry_.correct(row); }, QStringLiteral("Sipariş satırı düzeltilemedi."));
        show_queue();
    });

    // Touching the quantity display clears the quantity; a failure leaves the default notice.
    quantity_ = touch_label(QStringLiteral("pnlSonuc"), this, [this] { run([&] { entry_.clear_quantity(); }); });
    quantity_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Keypad: 8 6 4 2 0 and the display, then 9 7 5 3 1 ".".
    auto* keypad = new QGridLayout;
    const QStringList top = {"8", "6", "4", "2", "0"};
    const QStringList bottom = {"9", "7", "5", "3", "1", "."};
    // Each key is named "btnKey" plus its caption, with "." becoming "btnKeyNokta", and each press
    // hands its caption to press_key.
    auto key = [this](const QString& caption) {
        const QString name =
            QStringLiteral("btnKey") + (caption == QLatin1String(".") ? QStringLiteral("Nokta") : caption);
        QPushButton* button = touch_button(caption, name, this);
        connect(button, &QPushButton::clicked, this, [this, caption] { run([&] { entry_.press_key(caption); }); });
        return button;
    };
    for (int i = 0; i < top.size(); ++i)
        keypad->addWidget(key(top[i]), 0, i);
    // The display takes the sixth cell of the top row, after the five keys, above the "." key.
    keypad->addWidget(quantity_, 0, int(top.size()));
    for (int i = 0; i < bottom.size(); ++i)
        keypad->addWidget(key(bottom[i]), 1, i);

    ekle_ = touch_button(QStringLiteral("Ekle"), QStringLiteral("btnBtnEkle"), this);
    auto* extr = touch_button(QStringLiteral("Extr"), QStringLiteral("btn3"), this);
    auto* rzv = touch_button(QStringLiteral("Rzv"), QStringLiteral("btn1"), this);
    auto* gonder = touch_button(QStringLiteral("Gönder"), QStringLiteral("btn4"), this);
    auto* kpt = touch_button(QStringLiteral("Kpt"), QStringLiteral("btn5"), this);
    connect(ekle_, &QPushButton::clicked, this, [this] {
        run([&] { entry_.add(); }, kNotAdded);
        show_queue();
    });
    connect(extr, &QPushButton::clicked, this, [this] {
        run([&] { entry_.add_with_options(); }, kNotAdded);
        show_queue();
    });
    connect(rzv, &QPushButton::clicked, this, [this] {
        run([&] { entry_.reserve(); }, kNotAdded);
        show_queue();
    });
    // Both buttons leave through leave: a failed send or keep keeps the screen open with its
    // queue, and only success accepts, which then runs done and closes the entry.
    connect(gonder, &QPushButton::clicked, this,
            [this] { leave([&] { entry_.send(); }, QStringLiteral("Sipariş mutfağa gönderilemedi.")); });
    connect(kpt, &QPushButton::clicked, this,
            [this] { leave([&] { entry_.keep(); }, QStringLiteral("Sipariş kapatılamadı.")); });

    // These fields are never shown; show_fields writes the entry's group, item, price text and
    // date into them.
    group_ = hidden_field(QStringLiteral("edt_grup"), this);
    item_ = hidden_field(QStringLiteral("edt_urun"), this);
    price_ = hidden_field(QStringLiteral("fiy"), this);
    date_ = hidden_field(QStringLiteral("tarih"), this);

    auto* lists = new QHBoxLayout;
    lists->addWidget(groups_, 2);
    lists->addWidget(items_, 3);
    lists->addWidget(queue_, 3);

    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {ekle_, extr, rzv, gonder, kpt})
        actions->addWidget(button);

    // Only the row of lists stretches, its widths shared 2:3:3 among groups, items and queue.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(keypad);
    layout->addLayout(actions);
    // Fills the display and the hidden fields before the first show.
    show_fields();
}

// A spontaneous show comes from the window system, such as a restore; only a show the program
// starts reloads the entry, and the title comes from the entry after it.
void ekle_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    run([&] { entry_.show(); }, kMenuNotShown);
    setWindowTitle(entry_.caption());
    show_groups();
    show_items();
    show_queue();
}

// Close runs for every way out, Escape included; when it fails, its notice is left but the dialog
// still closes.
void ekle_frm::done(int result)
{
    run([&] { entry_.close(); }, QStringLiteral("Sipariş ekranı kapatılamadı."));
    QDialog::done(result);
}

// The fields are refreshed even when the handler failed, since it may have changed the quantity
// before it threw.
bool ekle_frm::run(const std::function<void()>& handler, const QString& not_done)
{
    const bool ok = t_.handle(handler, OutageNotice::Message, not_done);
    show_fields();
    return ok;
}

void ekle_frm::leave(const std::function<void()>& handler, const QString& not_done)
{
    if (run(handler, not_done))
        accept();
}

void ekle_frm::keyPressEvent(QKeyEvent* event)
{
    // Enter clicks "Ekle", so a typed add goes through the same handler and queue refresh as the
    // button.
    const TypedKey key = typed_key(event);
    switch (key.kind) {
    case TypedKey::Character:
        run([&] { entry_.press_key(key.character); });
        return;
    case TypedKey::Back:
        run([&] { entry_.back_key(); });
        return;
    case TypedKey::Clear:
        run([&] { entry_.clear_quantity(); });
        return;
    case TypedKey::Ok:
        ekle_->click();
        return;
    // Cancel and unmapped keys fall to the dialog's own handling, where Escape rejects and so
    // reaches done.
    case TypedKey::Cancel:
    case TypedKey::None:
        break;
    }
    // Escape closes the screen as its close box does.
    QDialog::keyPressEvent(event);
}

void ekle_frm::show_groups()
{
    fill_list(groups_, entry_.groups(), [](const Row& row, int) { return row.text(QStringLiteral("GRUP")); });
}

void ekle_frm::show_items()
{
    fill_list(items_, entry_.items(),
              [](const Row& row, int column) {
                  if (column == 0)
                      return row.text(QStringLiteral("ADI"));
                  // An empty SFIYAT stays blank instead of being read as an amount.
                  const QString price = row.text(QStringLiteral("SFIYAT"));
                  return price.isEmpty() ? price : row.money(QStringLiteral("SFIYAT")).grouped();
              },
              {1});
}

void ekle_frm::show_queue()
{
    static const QStringList columns = {QStringLiteral("ReceteAdi"), QStringLiteral("ozellik"), QStringLiteral("adet")};
    fill_list(queue_, entry_.queue(), [](const Row& row, int column) { return row.text(columns[column]); }, {2});
    // Lines taken while the server is out of reach, in the colour of the strip that
    // counts them, apart from the table's lines as last read.
    for (int row = 0; row < queue_->rowCount(); ++row)
        if (entry_.taken_offline(row))
            for (int column = 0; column < queue_->columnCount(); ++column)
                queue_->item(row, column)->setBackground(kNoticeBackground);
    fit_whole_columns(queue_, 0);
}

void ekle_frm::show_fields()
{
    // Each field shows the entry's own text, so the display always mirrors the entry after any
    // touch.
    quantity_->setText(entry_.quantity());
    group_->setText(entry_.group());
    item_->setText(entry_.item());
    price_->setText(entry_.price_text());
    date_->setText(entry_.date());
}

} // namespace quil
