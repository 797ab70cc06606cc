/*
 * Puts an AmountEntry on screen as a maximized modal keypad dialog. The keypad edits the entry's
 * display, and OK and Cancel, like closing the window, reach entry_.ok and entry_.cancel only
 * through the terminal's handle. The entry drives the dialog back through two callbacks:
 * on_value_changed refreshes the large display label and on_close accepts the dialog, after which
 * run returns the entry's answer.
 */
#include "payment/indt_frm.h"

#include "terminal/terminal.h"
#include "widgets/keypad_panel.h"
#include "widgets/qt_ui.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quil {

namespace {

// The screen's own names for the keypad's keys.
const std::pair<const char*, const char*> kKeyNames[] = {
    {"key_1", "btnBir"},   {"key_2", "btnIki"},   {"key_3", "btnUc"},      {"key_4", "btnDort"},
    {"key_5", "btnBes"},   {"key_6", "btnAlti"},  {"key_7", "btnYedi"},    {"key_8", "btnSekiz"},
    {"key_9", "btnDokuz"}, {"key_0", "btnSifir"}, {"key_00", "btnSifir1"}, {"key_dot", "btnNokta"},
};

} // namespace

indt_frm::indt_frm(Terminal& t, QWidget* parent)
    : QDialog(parent), t_(t), entry_(t), caption_(new QLabel(this)), where_(place_label(this)),
      display_(new QLabel(this))
{
    setObjectName(QStringLiteral("indt_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(entry_.caption());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    caption_->setObjectName(QStringLiteral("lblCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    QFont caption_font = caption_->font();
    caption_font.setPointSize(22);
    caption_font.setBold(true);
    caption_->setFont(caption_font);

    display_->setObjectName(QStringLiteral("pnlSonuc"));
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameShape(QFrame::Panel);
    display_->setFrameShadow(QFrame::Sunken);
    display_->setMinimumHeight(80);
    QFont display_font = display_->font();
    display_font.setPointSize(32);
    display_font.setBold(true);
    display_->setFont(display_font);

    // Built in the body because it needs entry_.display(), which exists only once entry_ is
    // constructed.
    keypad_ = new KeypadPanel(
        entry_.display(), KeypadPanel::Layout::Prompt, [this](const std::function<void()>& work) { handle(work); },
        this);
    // A key the panel does not have under its panel name is skipped and keeps no screen name.
    for (const auto& [panel_name, name] : kKeyNames)
        if (auto* key = keypad_->findChild<QPushButton*>(QLatin1String(panel_name)))
            key->setObjectName(QLatin1String(name));
    keypad_->ok_button()->setObjectName(QStringLiteral("btnGiris"));
    keypad_->cancel_button()->setObjectName(QStringLiteral("btnIptal"));
    connect(keypad_->ok_button(), &QPushButton::clicked, this, [this] { handle([this] { entry_.ok(); }); });
    connect(keypad_->cancel_button(), &QPushButton::clicked, this, [this] { handle([this] { entry_.cancel(); }); });

    // A keypad of comfortable width in the middle of the screen.
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    column->addWidget(caption_);
    column->addWidget(where_);
    column->addWidget(display_);
    column->addWidget(keypad_, 1);
    auto* outer = new QHBoxLayout(this);
    outer->addStretch(1);
    outer->addLayout(column, 2);
    outer->addStretch(1);

    // Set before the first show so that every change the entry makes reaches the display and its
    // closing ends exec in run.
    entry_.on_value_changed = [this] { display_->setText(entry_.display().text()); };
    entry_.on_close = [this] { accept(); };
    display_->setText(entry_.display().text());
}

void indt_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    size_maximized(this);
    // The title and caption label are read after entry_.show(), so they show the caption it
    // leaves.
    handle([this] { entry_.show(); });
    setWindowTitle(entry_.caption());
    caption_->setText(entry_.caption());
    show_table_place(where_, t_.selection);
    display_->setText(entry_.display().text());
}

std::optional<QString> indt_frm::run()
{
    // The dialog's own result is ignored; the answer comes from entry_ alone.
    exec();
    return entry_.answer();
}

void indt_frm::handle(const std::function<void()>& work) { t_.handle(work); }

void indt_frm::keyPressEvent(QKeyEvent* event)
{
    // Keys the keypad does not take go to QDialog, where Escape calls reject and so cancels the
    // entry.
    if (!keypad_->type_key(event))
        QDialog::keyPressEvent(event);
}

void indt_frm::reject()
{
    // QDialog::reject is not called: the window closes only if the cancellation ends in
    // entry_.on_close.
    handle([this] { entry_.cancel(); });
}

} // namespace quil
