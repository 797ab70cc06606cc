#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QGridLayout;
class QKeyEvent;
class QPushButton;

namespace quil {

class KeypadDisplay;

// A key of a physical keyboard (a till's) as a keypad key.
struct TypedKey {
    enum Kind {
        None,      // not a keypad key
        Character, // "0".."9" or "."
        Back,      // Backspace: the back arrow
        Clear,     // Delete: "Sil"
        Ok,        // Enter
        Cancel,    // Escape
    };
    Kind kind = None;
    QString character;
};
TypedKey typed_key(const QKeyEvent* event);

// The on-screen keys of a keypad screen, wired to its display. Character keys are
// named key_0 .. key_9, key_00 and key_dot; "Sil" is btnSil and the back arrow
// btnGeriAl. OK and "Vazgeç" belong to the screen: it names and connects them.
class KeypadPanel : public QWidget {
    Q_OBJECT

public:
    enum class Layout {
        SignIn,     // 1 2 3 Sil / 4 5 6 back (two rows) / 7 8 9 / 0 00 OK (two wide)
        Prompt,     // 7 8 9 Vazgeç / 4 5 6 back / 1 2 3 Sil / . 0 00 OK
        OrderEntry, // 8 6 4 2 0 [display] / 9 7 5 3 1 .
    };
    // Runs a key's work; the screen passes its error guard.
    using Runner = std::function<void(const std::function<void()>&)>;

    KeypadPanel(KeypadDisplay& display, Layout layout, Runner runner, QWidget* parent = nullptr);

    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    // OrderEntry: the free cell at the end of the first row takes the display.
    QGridLayout* grid() const { return grid_; }

    // A physical keyboard types through the same rules: digits, "." (where the
    // keypad has its key), Backspace, Delete (clear), Enter (OK) and Escape
    // (Vazgeç). Returns whether it was taken.
    bool type_key(QKeyEvent* event);
    // Those keys go to the keypad even while `widget` has the keyboard focus (a
    // hall box on the sign-in, a display field): a till's numeric keypad types the code.
    void take_keys_from(QWidget* widget);

    // Touch-friendly sizes for keypad screens.
    // Keys of 60 px let the sign-in and the prompts fit a 800x600 screen whole.
    static constexpr int kKeyHeight = 60;
    static constexpr int kKeyPointSize = 22;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* add_key(const QString& caption, const QString& name, int row, int column, int row_span = 1,
                         int column_span = 1);
    void add_character(const QString& key, int row, int column);

    KeypadDisplay& display_;
    Runner runner_;
    QGridLayout* grid_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QHash<QString, QPushButton*> characters_; // by the key they type
};

} // namespace quil
