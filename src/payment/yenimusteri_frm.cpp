/*
 * Edits a NewCustomer through a dialog of line edits and an on-screen keyboard. Widgets and
 * customer_.fields are kept apart: read_fields copies every widget, hidden ones included, into the
 * fields before add, and show_fields copies kod, unv, tel, ad1 and fax back after show and after
 * add, so what NewCustomer clears or keeps appears on screen. verd_, vno_, grp_ and chk1_ are
 * never written back and keep their own values; grp_ and chk1_ start from the field defaults.
 */
#include "payment/yenimusteri_frm.h"

#include "terminal/terminal.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_keyboard.h"
#include "widgets/touch_widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace quil {

namespace {

constexpr int kWidth = 980;

QLineEdit* text_field(const QString& name, int max_length, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(max_length);
    field->setMinimumHeight(48);
    QFont font = field->font();
    font.setPointSize(18);
    field->setFont(font);
    return field;
}

QLineEdit* hidden_field(const QString& name, int max_length, QWidget* parent)
{
    QLineEdit* field = text_field(name, max_length, parent);
    field->hide();
    return field;
}

} // namespace

yenimusteri_frm::yenimusteri_frm(Terminal& t, QWidget* parent) : QDialog(parent), t_(t), customer_(t)
{
    setObjectName(QStringLiteral("yenimusteri_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Yeni Müşteri Kaydı"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    kod_ = text_field(QStringLiteral("kod"), 20, this);
    // The name may reach 40 characters, more than NewCustomer::kAccountNumberLength, so a name of
    // 21 to 40 characters is only stored together with a phone.
    unv_ = text_field(QStringLiteral("unv"), 40, this);
    tel_ = text_field(QStringLiteral("tel"), 15, this);
    ad1_ = text_field(QStringLiteral("ad1"), 240, this);
    fax_ = hidden_field(QStringLiteral("fax"), 15, this);
    verd_ = hidden_field(QStringLiteral("verd"), 19, this);
    vno_ = hidden_field(QStringLiteral("vno"), 19, this);
    grp_ = hidden_field(QStringLiteral("grp"), 15, this);
    // Hidden, but read_fields sends its text as the group, so the stored group is this NewCustomer
    // default.
    grp_->setText(customer_.fields.grp);
    chk1_ = new QCheckBox(QStringLiteral("Cari Kodu"), this);
    chk1_->setObjectName(QStringLiteral("chk1"));
    chk1_->setChecked(customer_.fields.chk1);
    chk1_->hide();

    auto* form = new QFormLayout;
    form->setSpacing(8);
    auto label = [this](const QString& text) {
        auto* caption = new QLabel(text, this);
        QFont font = caption->font();
        font.setPointSize(16);
        caption->setFont(font);
        return caption;
    };
    form->addRow(label(QStringLiteral("Hesap Kodu")), kod_);
    form->addRow(label(QStringLiteral("Müsteri Adı")), unv_);
    form->addRow(label(QStringLiteral("Telefon")), tel_);
    form->addRow(label(QStringLiteral("Adres")), ad1_);

    auto* add = touch_button(QStringLiteral("Ekle"), QStringLiteral("btn1"), this);
    auto* close = touch_button(QStringLiteral("Kapat"), QStringLiteral("AdvGlowButton1"), this);
    connect(add, &QPushButton::clicked, this, &yenimusteri_frm::btn1Click);
    // The keyboard is hidden before leaving and shown again by showEvent.
    connect(close, &QPushButton::clicked, this, [this] {
        klamye_->hide();
        reject();
    });
    // The buttons stand beside the fields, so that fields, buttons and keyboard fit
    // a 800x600 display.
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, close}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addLayout(form, 4);
    top->addLayout(buttons, 1);

    klamye_ = new TouchKeyboard(this);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(klamye_);
    // Never wider than the available screen; the height follows the layout.
    resize(std::min(kWidth, screen()->availableGeometry().width()), sizeHint().height());
}

void yenimusteri_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // customer_.show() clears the fields, and show_fields then puts the cleared values into the
    // visible edits.
    customer_.show();
    show_fields();
    klamye_->show();
    unv_->setFocus();
}

void yenimusteri_frm::btn1Click()
{
    read_fields();
    // Preset to a refusal so that when handle reports a failure the screen stays open like any
    // other refusal.
    NewCustomer::Result result = NewCustomer::Result::NameMissing;
    const bool ok = t_.handle([&] { result = customer_.add(); });
    // Written back whatever the outcome, so the edits show what add left in the fields.
    show_fields();
    if (ok && result == NewCustomer::Result::Stored)
        accept();
    else
        unv_->setFocus();
}

void yenimusteri_frm::read_fields()
{
    NewCustomer::Fields& f = customer_.fields;
    f.kod = kod_->text();
    f.unv = unv_->text();
    f.tel = tel_->text();
    f.ad1 = ad1_->text();
    f.fax = fax_->text();
    f.verd = verd_->text();
    f.vno = vno_->text();
    f.grp = grp_->text();
    f.chk1 = chk1_->isChecked();
}

void yenimusteri_frm::show_fields()
{
    const NewCustomer::Fields& f = customer_.fields;
    kod_->setText(f.kod);
    unv_->setText(f.unv);
    tel_->setText(f.tel);
    ad1_->setText(f.ad1);
    fax_->setText(f.fax);
}

} // namespace quil
