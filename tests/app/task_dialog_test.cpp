#include "widget_app.h"
#include "widgets/qt_ui.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quil;

namespace {

const Ui::TaskDialog kRateRefused{kTaskTitle,
                                  QStringLiteral("Oran  100 ve 100 den Büyük Olamaz "),
                                  QStringLiteral("İndirim Oranı Hatalı"),
                                  QStringLiteral("İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek"),
                                  {QStringLiteral("Tamam")}};

// The box's buttons that are not the dialog's own: the expander.
QList<QAbstractButton*> expanders(QMessageBox& box, const QList<QAbstractButton*>& own)
{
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
    EXPECT_EQ(box.clickedButton(), nullptr);
}
