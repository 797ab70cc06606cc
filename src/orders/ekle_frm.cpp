#include "orders/ekle_frm.h"

#include "core/numbers.h"
#include "terminal/terminal.h"
#include "widgets/touch_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quil {

namespace {

QLineEdit* hidden_field(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->hide();
    return field;
}

} // namespace

ekle_frm::ekle_frm(Terminal& t, QWidget* parent) : QDialog(parent), t_(t), entry_(t)
{
    setObjectName(QStringLiteral("ekle_frm"));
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
    // The whole item name shows, so the waiter sees which line a double-click corrects.
    size_columns_to_content(queue_, 1);

    connect(groups_, &QTableWidget::cellClicked, this, [this](int row, int) {
        run([&] { entry_.select_group(row); });
        show_items();
    });
    connect(items_, &QTableWidget::cellClicked, this, [this](int row, int) { run([&] { entry_.select_item(row); }); });
    connect(items_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        run([&] {
            entry_.select_item(row);
            entry_.add();
        });
        show_queue();
    });
    connect(queue_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        run([&] { entry_.correct(row); });
        show_queue();
    });

    quantity_ = touch_label(QStringLiteral("pnlSonuc"), this, [this] { run([&] { entry_.clear_quantity(); }); });
    quantity_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Keypad: 8 6 4 2 0 and the display, then 9 7 5 3 1 ".".
    auto* keypad = new QGridLayout;
    const QStringList top = {"8", "6", "4", "2", "0"};
    const QStringList bottom = {"9", "7", "5", "3", "1", "."};
    auto key = [this](const QString& caption) {
        const QString name =
            QStringLiteral("btnKey") + (caption == QLatin1String(".") ? QStringLiteral("Nokta") : caption);
        QPushButton* button = touch_button(caption, name, this);
        connect(button, &QPushButton::clicked, this, [this, caption] { run([&] { entry_.press_key(caption); }); });
        return button;
    };
    for (int i = 0; i < top.size(); ++i)
        keypad->addWidget(key(top[i]), 0, i);
    keypad->addWidget(quantity_, 0, int(top.size()));
    for (int i = 0; i < bottom.size(); ++i)
        keypad->addWidget(key(bottom[i]), 1, i);

    auto* ekle = touch_button(QStringLiteral("Ekle"), QStringLiteral("btnBtnEkle"), this);
    auto* extr = touch_button(QStringLiteral("Extr"), QStringLiteral("btn3"), this);
    auto* rzv = touch_button(QStringLiteral("Rzv"), QStringLiteral("btn1"), this);
    auto* gonder = touch_button(QStringLiteral("Gönder"), QStringLiteral("btn4"), this);
    auto* kpt = touch_button(QStringLiteral("Kpt"), QStringLiteral("btn5"), this);
    connect(ekle, &QPushButton::clicked, this, [this] {
        run([&] { entry_.add(); });
        show_queue();
    });
    connect(extr, &QPushButton::clicked, this, [this] {
        run([&] { entry_.add_with_options(); });
        show_queue();
    });
    connect(rzv, &QPushButton::clicked, this, [this] {
        run([&] { entry_.reserve(); });
        show_queue();
    });
    connect(gonder, &QPushButton::clicked, this, [this] { leave([&] { entry_.send(); }); });
    connect(kpt, &QPushButton::clicked, this, [this] { leave([&] { entry_.keep(); }); });

    group_ = hidden_field(QStringLiteral("edt_grup"), this);
    item_ = hidden_field(QStringLiteral("edt_urun"), this);
    price_ = hidden_field(QStringLiteral("fiy"), this);
    date_ = hidden_field(QStringLiteral("tarih"), this);

    auto* lists = new QHBoxLayout;
    lists->addWidget(groups_, 2);
    lists->addWidget(items_, 3);
    lists->addWidget(queue_, 3);

    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {ekle, extr, rzv, gonder, kpt})
        actions->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(keypad);
    layout->addLayout(actions);
    show_fields();
}

void ekle_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    run([&] { entry_.show(); });
    setWindowTitle(entry_.caption());
    show_groups();
    show_items();
    show_queue();
}

void ekle_frm::done(int result)
{
    run([&] { entry_.close(); });
    QDialog::done(result);
}

bool ekle_frm::run(const std::function<void()>& handler)
{
    const bool ok = t_.handle(handler);
    show_fields();
    return ok;
}

void ekle_frm::leave(const std::function<void()>& handler)
{
    if (run(handler))
        accept();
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
                  const QString price = row.text(QStringLiteral("SFIYAT"));
                  return price.isEmpty() ? price : num::money(row.number(QStringLiteral("SFIYAT")));
              },
              {1});
}

void ekle_frm::show_queue()
{
    static const QStringList columns = {QStringLiteral("ReceteAdi"), QStringLiteral("ozellik"), QStringLiteral("adet")};
    fill_list(queue_, entry_.queue(), [](const Row& row, int column) { return row.text(columns[column]); }, {2});
}

void ekle_frm::show_fields()
{
    quantity_->setText(entry_.quantity());
    group_->setText(entry_.group());
    item_->setText(entry_.item());
    price_->setText(entry_.price_text());
    date_->setText(entry_.date());
}

} // namespace quil
