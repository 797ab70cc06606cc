#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace quil {

// Upper case with the Turkish pairs: i and İ, ı and I.
QString turkish_upper(const QString& text);

// An on-screen QWERTY keyboard with the Turkish letters. It types into the text
// field that has the focus in its window (the keys never take the focus), so it
// follows the field the user touched last. Letter keys are named key_<letter>
// by their lower-case letter; keyShift, keyBack and keySpace are the others.
class TouchKeyboard : public QWidget {
    Q_OBJECT

public:
    explicit TouchKeyboard(QWidget* parent = nullptr);

    bool shifted() const { return shifted_; }

private:
    QPushButton* add_key(const QString& caption, const QString& name);
    void type(const QString& text);
    void back();
    void set_shifted(bool shifted);

    QList<QPushButton*> letters_;
    bool shifted_ = false;
};

} // namespace quil
