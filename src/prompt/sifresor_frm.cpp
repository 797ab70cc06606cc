/*
 * Puts a CodePrompt on screen with a caption, a place label, a read-only display and a keypad. The
 * prompt drives the view through callbacks set in the constructor: display changes refresh the
 * text, view changes refresh the caption and echo mode, and on_close accepts the dialog. OK and
 * cancel only call the prompt through handle; run sets the mode, shows, waits in the modal loop
 * and returns the prompt's answer.
 */
#include "prompt/sifresor_frm.h"

#include "terminal/terminal.h"
#include "widgets/keypad_panel.h"
#include "widgets/screen_frame.h"
#include "widgets/touch_widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quil {

sifresor_frm::sifresor_frm(Terminal& t, QWidget* parent)
    : QDialog(parent), t_(t), prompt_(t), caption_(new QLabel(this)), where_(place_label(this)),
      display_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("sifresor_frm"));
    frame_screen(this, t_.ui.notices);
    setWindowTitle(QStringLiteral("Kod"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(460);

    caption_->setObjectName(QStringLiteral("lblCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    QFont caption_font = caption_->font();
    caption_font.setPointSize(20);
    caption_font.setBold(true);
    caption_->setFont(caption_font);

    display_->setObjectName(QStringLiteral("PnlSonuc"));
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setMinimumHeight(72);
    QFont display_font = display_->font();
    display_font.setPointSize(28);
    display_->setFont(display_font);

    keypad_ = new KeypadPanel(
        prompt_.display(), KeypadPanel::Layout::Prompt, [this](const std::function<void()>& work) { handle(work); },
        this);
    keypad_->ok_button()->setObjectName(QStringLiteral("btnGiris"));
    keypad_->cancel_button()->setObjectName(QStringLiteral("btnIptal"));
    // Neither button closes the dialog itself; it closes only when the prompt calls on_close.
    connect(keypad_->ok_button(), &QPushButton::clicked, this, [this] { handle([this] { prompt_.ok(); }); });
    connect(keypad_->cancel_button(), &QPushButton::clicked, this, [this] { handle([this] { prompt_.cancel(); }); });
    keypad_->take_keys_from(display_);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(caption_);
    layout->addWidget(where_);
    layout->addWidget(display_);
    layout->addWidget(keypad_, 1);

    // Set after the widgets exist, since each callback writes to them.
    prompt_.display().on_changed = [this] { show_display(); };
    prompt_.on_view_changed = [this] { show_mode(); };
    prompt_.on_close = [this] { accept(); };
}

void sifresor_frm::prepare(PromptMode mode)
{
    // The view is refreshed by hand after set_mode and show, so it is right whether or not they
    // fire the callbacks.
    prompt_.set_mode(mode);
    prompt_.show();
    show_table_place(where_, t_.selection);
    show_mode();
    show_display();
}

std::optional<QString> sifresor_frm::run(PromptMode mode)
{
    prepare(mode);
    // exec's result is ignored: the answer comes from the prompt.
    exec();
    return prompt_.answer();
}

void sifresor_frm::handle(const std::function<void()>& work)
{
    t_.handle(work);
    // A refused value leaves the prompt open for the next try.
    display_->setFocus();
}

void sifresor_frm::show_mode()
{
    setWindowTitle(prompt_.caption());
    caption_->setText(prompt_.caption());
    // Reset on every view change, since one dialog serves both masked and plain prompts.
    display_->setEchoMode(prompt_.password_echo() ? QLineEdit::Password : QLineEdit::Normal);
}

void sifresor_frm::show_display() { display_->setText(prompt_.result()); }

void sifresor_frm::keyPressEvent(QKeyEvent* event)
{
    // Unmatched keys go to QDialog; its Escape calls the empty reject, so the prompt stays open.
    if (!keypad_->type_key(event))
        QDialog::keyPressEvent(event);
}

// Only "Vazgeç" leaves the prompt without a value.
void sifresor_frm::reject() {}

} // namespace quil
