/*
 * Builds a keypad's buttons in a grid for one of three layouts and routes both taps and physical
 * key presses to a KeypadDisplay. The character, back and clear buttons run their display call
 * through the screen's Runner. OK and Vazgeç are only created here and left for the screen to
 * wire. A typed key is mapped by typed_key and then either clicks the matching button or calls the
 * display directly, and the event filter sends another widget's key presses down the same path.
 */
#include "widgets/keypad_panel.h"

#include "core/keypad.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace quil {

namespace {

QString key_name(const QString& key)
{
    // For example "00" gives key_00, while "." gets key_dot rather than key_ followed by the dot.
    return key == QLatin1String(".") ? QStringLiteral("key_dot") : QStringLiteral("key_") + key;
}

} // namespace

KeypadPanel::KeypadPanel(KeypadDisplay& display, Layout layout, Runner runner, QWidget* parent)
    : QWidget(parent), display_(display), runner_(std::move(runner)), grid_(new QGridLayout(this))
{
    grid_->setSpacing(8);
    grid_->setContentsMargins(0, 0, 0, 0);
    // These helpers capture by reference and are called only within this constructor. The slots
    // they connect capture just this and the key.
    auto characters = [&](int row, const QStringList& keys) {
        for (int column = 0; column < keys.size(); ++column)
            add_character(keys[column], row, column);
    };
    auto back = [&](int row, int column, int row_span) {
        QPushButton* button = add_key(QStringLiteral("\u2190"), QStringLiteral("btnGeriAl"), row, column, row_span);
        button->setStyleSheet(QStringLiteral("color: red;"));
        connect(button, &QPushButton::clicked, this, [this] { runner_([this] { display_.back(); }); });
    };
    auto clear = [&](int row, int column) {
        QPushButton* button = add_key(QStringLiteral("Sil"), QStringLiteral("btnSil"), row, column);
        connect(button, &QPushButton::clicked, this, [this] { runner_([this] { display_.clear(); }); });
    };
    switch (layout) {
    case Layout::SignIn:
        characters(0, {"1", "2", "3"});
        clear(0, 3);
        characters(1, {"4", "5", "6"});
        back(1, 3, 2);
        characters(2, {"7", "8", "9"});
        characters(3, {"0", "00"});
        // OK spans columns 2 and 3 of the last row, beside 0 and 00. It gets no object name and no
        // slot here.
        ok_ = add_key(QStringLiteral("OK"), QString(), 3, 2, 1, 2);
        break;
    case Layout::Prompt:
        characters(0, {"7", "8", "9"});
        cancel_ = add_key(QStringLiteral("Vazgeç"), QString(), 0, 3);
        characters(1, {"4", "5", "6"});
        back(1, 3, 1);
        characters(2, {"1", "2", "3"});
        clear(2, 3);
        characters(3, {".", "0", "00"});
        ok_ = add_key(QStringLiteral("OK"), QString(), 3, 3);
        break;
    case Layout::OrderEntry:
        // Five keys leave column 5 of the first row free for the display, which the screen adds
        // through grid(). This layout has no OK, Vazgeç, back or clear key.
        characters(0, {"8", "6", "4", "2", "0"});
        characters(1, {"9", "7", "5", "3", "1", "."});
        break;
    }
}

QPushButton* KeypadPanel::add_key(const QString& caption, const QString& name, int row, int column, int row_span,
                                  int column_span)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // With no focus, a tap leaves the keyboard focus where it was, such as on a display field.
    button->setFocusPolicy(Qt::NoFocus);
    // For the sign-in's back arrow, which spans two rows, this is 60 * 2 = 120 pixels.
    button->setMinimumHeight(kKeyHeight * row_span);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font = button->font();
    font.setPointSize(kKeyPointSize);
    font.setBold(true);
    button->setFont(font);
    grid_->addWidget(button, row, column, row_span, column_span);
    return button;
}

void KeypadPanel::add_character(const QString& key, int row, int column)
{
    QPushButton* button = add_key(key, key_name(key), row, column);
    characters_.insert(key, button);
    connect(button, &QPushButton::clicked, this, [this, key] { runner_([this, key] { display_.press(key); }); });
}

TypedKey typed_key(const QKeyEvent* event)
{
    const QString text = event->text();
    // The text is checked before the key code, so a digit from the main row and a digit from a
    // numeric keypad both count.
    if (text.size() == 1 && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.'))
        return {TypedKey::Character, text};
    switch (event->key()) {
    case Qt::Key_Backspace:
        return {TypedKey::Back, {}};
    case Qt::Key_Delete:
        return {TypedKey::Clear, {}};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {TypedKey::Ok, {}};
    case Qt::Key_Escape:
        return {TypedKey::Cancel, {}};
    default:
        return {};
    }
}

bool KeypadPanel::type_key(QKeyEvent* event)
{
    const TypedKey key = typed_key(event);
    switch (key.kind) {
    case TypedKey::Character:
        // As its on-screen key; a keypad without a "." key (the sign-in's) takes no full stop.
        if (QPushButton* button = characters_.value(key.character))
            button->click();
        // The key is taken even when no button exists, so a full stop on the sign-in is swallowed
        // rather than passed on.
        return true;
    case TypedKey::Back:
        runner_([this] { display_.back(); });
        return true;
    case TypedKey::Clear:
        runner_([this] { display_.clear(); });
        return true;
    case TypedKey::Ok:
        if (ok_)
            ok_->click();
        // Enter is not taken on a layout without OK (OrderEntry), so it is left to its receiver.
        return ok_ != nullptr;
    case TypedKey::Cancel:
        if (cancel_)
            cancel_->click();
        return true; // Escape never closes a keypad screen by itself
    case TypedKey::None:
        break;
    }
    return false;
}

void KeypadPanel::take_keys_from(QWidget* widget) { widget->installEventFilter(this); }

bool KeypadPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are looked at. A key taken here never reaches the watched widget, and any
    // other event goes on as usual.
    if (event->type() == QEvent::KeyPress && type_key(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace quil
