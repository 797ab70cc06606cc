/*
 * Builds an on-screen keyboard of push buttons: one row per kRows entry, then a last row of signs
 * and a wide space bar. Every key comes from add_key without focus, so a click runs type or back
 * against whichever line edit holds the focus in the keyboard's window. The shift key toggles
 * set_shifted, which rewrites the letter captions from their object names. Because type inserts a
 * key's current caption, shifted letters type their upper-case form through turkish_upper.
 */
#include "widgets/touch_keyboard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quil {

namespace {

// Twelve keys a row, five rows: the keyboard and a form above it fit 800x600.
constexpr int kKeyHeight = 52;
constexpr int kKeyPointSize = 18;

const char* const kRows[] = {
    "1234567890",
    "qwertyuıopğü",
    "asdfghjklşi",
    "zxcvbnmöç.",
};

} // namespace

// Goes one character at a time: i and ı get their Turkish capitals before toUpper handles every
// other character, so "ıi" becomes "Iİ", whereas plain toUpper would turn i into I.
QString turkish_upper(const QString& text)
{
    QString upper;
    for (QChar c : text) {
        if (c == u'i')
            upper += u'İ';
        else if (c == u'ı')
            upper += u'I';
        else
            upper += c.toUpper();
    }
    return upper;
}

TouchKeyboard::TouchKeyboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("klamye"));
    auto* rows = new QVBoxLayout(this);
    rows->setSpacing(6);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const char* keys : kRows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        const QString characters = QString::fromUtf8(keys);
        // Only the row that starts with z gets the shift key, at its left, and the back key, at
        // its right.
        if (characters.startsWith('z')) {
            QPushButton* shift = add_key(QStringLiteral("\u21E7"), QStringLiteral("keyShift"));
            shift->setCheckable(true);
            connect(shift, &QPushButton::toggled, this, &TouchKeyboard::set_shifted);
            row->addWidget(shift);
        }
        for (QChar c : characters) {
            // The object name keeps the lower-case character after the four-character "key_"
            // prefix; set_shifted reads it back from there.
            QPushButton* key = add_key(QString(c), QStringLiteral("key_") + c);
            // Only letters are collected, so digits and the full stop keep their captions while
            // shift is on.
            if (c.isLetter())
                letters_.append(key);
            // Reads the caption at click time rather than the character captured here, so a
            // shifted key inserts its upper-case letter.
            connect(key, &QPushButton::clicked, this, [this, key] { type(key->text()); });
            row->addWidget(key);
        }
        if (characters.startsWith('z')) {
            QPushButton* erase = add_key(QStringLiteral("\u2190"), QStringLiteral("keyBack"));
            connect(erase, &QPushButton::clicked, this, &TouchKeyboard::back);
            row->addWidget(erase);
        }
        rows->addLayout(row);
    }
    auto* last = new QHBoxLayout;
    last->setSpacing(6);
    for (const char* sign : {"@", "-", "/", ","}) {
        QPushButton* key = add_key(QString::fromLatin1(sign), QStringLiteral("key_") + QLatin1String(sign));
        connect(key, &QPushButton::clicked, this, [this, key] { type(key->text()); });
        last->addWidget(key);
    }
    QPushButton* space = add_key(QStringLiteral(" "), QStringLiteral("keySpace"));
    // Together with stretch 4 below, this makes the space bar take most of the last row.
    space->setMinimumWidth(320);
    connect(space, &QPushButton::clicked, this, [this] { type(QStringLiteral(" ")); });
    last->addWidget(space, 4);
    rows->addLayout(last);
}

QPushButton* TouchKeyboard::add_key(const QString& caption, const QString& name)
{
    auto* key = new QPushButton(caption, this);
    key->setObjectName(name);
    // Without this, a touch would move the focus onto the key, and type and back would find no
    // line edit to write to.
    key->setFocusPolicy(Qt::NoFocus);
    key->setMinimumSize(kKeyHeight, kKeyHeight);
    // Keys share their row's width, but each keeps the fixed height of kKeyHeight.
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = key->font();
    font.setPointSize(kKeyPointSize);
    key->setFont(font);
    return key;
}

void TouchKeyboard::type(const QString& text)
{
    // Input goes only to a focused QLineEdit that is not read-only; with any other focus widget,
    // or none, the key does nothing.
    if (auto* field = qobject_cast<QLineEdit*>(window()->focusWidget()); field && !field->isReadOnly())
        field->insert(text);
}

void TouchKeyboard::back()
{
    if (auto* field = qobject_cast<QLineEdit*>(window()->focusWidget()); field && !field->isReadOnly())
        field->backspace();
}

void TouchKeyboard::set_shifted(bool shifted)
{
    shifted_ = shifted;
    for (QPushButton* key : letters_) {
        // mid(4) drops "key_", so key_i gives "i", which shows as "İ" while shifted and as "i"
        // again when shift is released.
        const QString letter = key->objectName().mid(4);
        key->setText(shifted ? turkish_upper(letter) : letter);
    }
}

} // namespace quil
