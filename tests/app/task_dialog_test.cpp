/*
 * Checks the two helpers that fill a QMessageBox. `set_up_task_box` sets title, text, informative
 * and detailed text, and returns its own buttons, the first being the default; the test finds the
 * details expander as the one extra button and follows its caption. `set_up_message_box` sets
 * text, title and icon. Both boxes are then measured against the keypad key height and the
 * touch-button font.
 */
#include "widget_app.h"
#include "widgets/keypad_panel.h"
#include "widgets/qt_ui.h"
#include "widgets/touch_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quil;

namespace {

// A task dialog with all three texts and a single "Tamam" button; its title, `kTaskTitle`, must
// come out as "D I K K A T".
const Ui::TaskDialog kRateRefused{kTaskTitle,
                                  QStringLiteral("Oran  100 ve 100 den Büyük Olamaz "),
                                  QStringLiteral("İndirim Oranı Hatalı"),
                                  QStringLiteral("İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek"),
                                  {QStringLiteral("Tamam")}};

// The box's buttons that are not the dialog's own: the expander.
QList<QAbstractButton*> expanders(QMessageBox& box, const QList<QAbstractButton*>& own)
{
    // Collects every button in the box that the helper did not return; with detailed text set, the
    // box adds its own details button.
    QList<QAbstractButton*> result;
    for (QAbstractButton* button : box.buttons())
        if (!own.contains(button))
            result << button;
    return result;
}

} // namespace

TEST(TaskDialogBox, TextsButtonsAndExpanderCaptions)
{
    test::widget_app();
    QMessageBox box;
    const QList<QAbstractButton*> own = set_up_task_box(box, kRateRefused);

    EXPECT_EQ(box.windowTitle(), "D I K K A T");
    EXPECT_EQ(box.text(), "Oran  100 ve 100 den Büyük Olamaz ");
    EXPECT_EQ(box.informativeText(), "İndirim Oranı Hatalı");
    EXPECT_EQ(box.detailedText(), "İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek");
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0]->text(), "Tamam");
    EXPECT_EQ(box.defaultButton(), own[0]);

    const QList<QAbstractButton*> expander = expanders(box, own);
    ASSERT_EQ(expander.size(), 1);
    // Opening and closing the expanded text swaps the caption each time.
    for (const char* caption : {"Click to see more", "Click to hide", "Click to see more", "Click to hide"}) {
        EXPECT_EQ(expander[0]->text(), caption);
        expander[0]->click();
    }
    // The expander neither answers nor closes the box, so no button counts as clicked.
    EXPECT_EQ(box.clickedButton(), nullptr);
}

// Message boxes and task dialogs are answered with a finger: every button as high
// as the keypads' keys, the text at the size of the touch screens.
TEST(TaskDialogBox, MessageAndTaskBoxesAreSizedForTouch)
{
    test::widget_app();
    // A touch button with no parent gives the reference font size; the unique_ptr owns it.
    const std::unique_ptr<QPushButton> reference(touch_button("x", "x", nullptr));
    const int screen_points = reference->font().pointSize();
    QMessageBox message;
    set_up_message_box(message, "Kuver Sıfır Olamaz!!!", "D İ K K A T . . .", Ui::Icon::Warning);
    QMessageBox task;
    set_up_task_box(task, kRateRefused);
    for (QMessageBox* box : {&message, &task}) {
        SCOPED_TRACE(box->text().toStdString());
        box->show();
        // Lets the shown box lay out so that button heights are final before they are read.
        QApplication::processEvents();
        ASSERT_FALSE(box->buttons().isEmpty());
        for (QAbstractButton* button : box->buttons())
            EXPECT_GE(button->height(), KeypadPanel::kKeyHeight) << button->text().toStdString();
        // `qt_msgbox_label` is the object name QMessageBox gives its main text label.
        const auto* text = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->font().pointSize(), screen_points);
        box->hide();
    }
    EXPECT_EQ(message.windowTitle(), "D İ K K A T . . .");
    EXPECT_EQ(message.text(), "Kuver Sıfır Olamaz!!!");
    EXPECT_EQ(message.icon(), QMessageBox::Warning);
    EXPECT_EQ(message.buttons().size(), 1);
}
