/*
 * Shows the sign-in dialog: an editable hall box, a masked code field that mirrors the
 * KeypadDisplay code_, and a keypad panel. run first puts the station's hall in the box, then
 * returns at once when the station has a waiter, or else opens the dialog maximized and modal. The
 * keypad's OK calls btnGirisClick, which runs sign_in inside t_.handle and accepts the dialog only
 * when a waiter name comes back, kept in waiter_.
 */
#include "prompt/login_frm.h"

#include "terminal/terminal.h"
#include "widgets/keypad_panel.h"
#include "widgets/qt_ui.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quil {

login_frm::login_frm(Terminal& t, PortTouch touch, QWidget* parent)
    : QDialog(parent), t_(t), touch_(std::move(touch)), edt1_(new QComboBox(this)), sifre_ed_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("login_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Sifrenizi Giriniz"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QFont big = font();
    big.setPointSize(22);

    auto* heading = new QLabel(QStringLiteral("Sifrenizi Giriniz"), this);
    heading->setAlignment(Qt::AlignCenter);
    QFont heading_font = big;
    heading_font.setBold(true);
    heading->setFont(heading_font);

    // A style sheet on the box would otherwise leave its edit field at the default size.
    edt1_->setStyleSheet(QStringLiteral("QComboBox, QComboBox QAbstractItemView { font-size: 22pt; } "
                                        "QComboBox::drop-down { width: 64px; }"));
    edt1_->setObjectName(QStringLiteral("edt1"));
    // NoInsert keeps typed names out of the list; hall() returns whatever text is shown, listed or
    // not.
    edt1_->setEditable(true);
    edt1_->setInsertPolicy(QComboBox::NoInsert);
    edt1_->setFont(big);
    edt1_->setMinimumHeight(64);
    touch_combo(edt1_);

    sifre_ed_->setObjectName(QStringLiteral("sifre_ed"));
    // Read-only: its digits come only from code_, whose change callback below copies the text
    // here.
    sifre_ed_->setReadOnly(true);
    sifre_ed_->setEchoMode(QLineEdit::Password);
    sifre_ed_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sifre_ed_->setFont(big);
    sifre_ed_->setMinimumHeight(72);
    sifre_ed_->setText(code_.text());
    code_.on_changed = [this] { sifre_ed_->setText(code_.text()); };

    keypad_ = new KeypadPanel(
        code_, KeypadPanel::Layout::SignIn, [this](const std::function<void()>& work) { t_.handle(work); }, this);
    keypad_->ok_button()->setObjectName(QStringLiteral("btnGiris"));
    // accept runs only on a waiter name; an empty hall or an unknown code leaves the dialog open.
    connect(keypad_->ok_button(), &QPushButton::clicked, this, [this] {
        if (btnGirisClick())
            accept();
    });
    for (QWidget* field :
         {static_cast<QWidget*>(edt1_), static_cast<QWidget*>(edt1_->lineEdit()), static_cast<QWidget*>(sifre_ed_)})
        keypad_->take_keys_from(field);

    // A column of comfortable width in the middle of the screen.
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(heading);
    column->addWidget(edt1_);
    column->addWidget(sifre_ed_);
    column->addWidget(keypad_, 4);
    column->addStretch(1);
    auto* outer = new QHBoxLayout(this);
    outer->addStretch(1);
    outer->addLayout(column, 2);
    outer->addStretch(1);

    // The list is filled once, here; prepare only changes the edit text.
    t_.handle([this] { edt1_->addItems(sign_in_halls(t_)); });
}

void login_frm::prepare() { edt1_->setEditText(t_.station.ppos); }

bool login_frm::run()
{
    prepare();
    if (sign_in_skips_code(t_)) {
        waiter_ = t_.station.gar;
        return true;
    }
    size_maximized(this);
    return exec() == QDialog::Accepted;
}

bool login_frm::btnGirisClick()
{
    std::optional<QString> waiter;
    // waiter_ changes only when sign_in returns a name, so a refused try keeps the earlier one.
    t_.handle([this, &waiter] { waiter = sign_in(t_, hall(), code_, touch_); });
    if (waiter)
        waiter_ = *waiter;
    return waiter.has_value();
}

QString login_frm::hall() const { return edt1_->currentText(); }

void login_frm::keyPressEvent(QKeyEvent* event)
{
    // Keys the keypad does not take go to QDialog, whose Escape calls the empty reject and so
    // closes nothing.
    if (!keypad_->type_key(event))
        QDialog::keyPressEvent(event);
}

// The sign-in screen cannot be closed; only a waiter code leaves it.
void login_frm::reject() {}

} // namespace quil
