// Every screen fits a 800x600 display whole, and a 1024x768 one, with the strips
// a kiosk station draws in place of the title bar.
#include "app/anamenu_frm.h"
#include "kitchen/mars_frm.h"
#include "orders/ekle_frm.h"
#include "orders/item_options.h"
#include "orders/oz_ekle_frm.h"
#include "payment/carisec_frm.h"
#include "payment/hizlihesap_frm.h"
#include "payment/indt_frm.h"
#include "payment/yenimusteri_frm.h"
#include "prompt/login_frm.h"
#include "prompt/sifresor_frm.h"
#include "screen_driver.h"
#include "tables/detayfrm.h"
#include "test_terminal.h"
#include "widget_app.h"
#include "widgets/grid_view.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace quil;
using namespace quil::test;

namespace {

// A hall of twenty tables, two of them open, with the extended buttons shown: the
// fullest main screen.
std::unique_ptr<TestTerminal> busy_station()
{
    // Extended buttons give the main screen its most crowded layout, which is the one that must
    // still fit.
    Settings settings;
    settings.extended_buttons = true;
    auto tt = std::make_unique<TestTerminal>(TestTerminal::default_station(), settings);
    tt->sql("INSERT INTO Q_Userkontrol (username, pwd, bolum) VALUES ('Ahmet', '1111', 'Garson')");
    tt->sql("INSERT INTO Q_Admin (hall_name, takeaway, kuversor) VALUES ('Salon', 0, 0)");
    tt->sql("INSERT INTO Q_Admin (hall_name, takeaway, kuversor) VALUES ('Teras', 0, 0)");
    // Tables 1 and 2 get a bill of 80 and waiter Ahmet, so they show as open; the other eighteen
    // stay empty.
    for (int masa = 1; masa <= 20; ++masa)
        tt->sql("INSERT INTO Q_master_table (hall_name, Masa, sira, subtotal, total, kuv_tut, adisyaz, waiter) "
                "VALUES ('Salon', ?, ?, ?, ?, 0, 0, ?)",
                {QString::number(masa), masa, masa < 3 ? 80 : 0, masa < 3 ? 80 : 0, masa < 3 ? "Ahmet" : ""});
    tt->t().selection.hall = QStringLiteral("Salon");
    // The table is selected in the padded form it is stored in, so screens that look it up find
    // table 1.
    tt->t().selection.table = QStringLiteral("1    ");
    return tt;
}

// The options screen with the options it edits.
struct OptionsHolder {
    ItemOptions options;
};
// OptionsHolder comes first among the bases, so its ItemOptions is built before `oz_ekle_frm`
// takes a reference to it; bases are initialised in declaration order.
class OptionsScreen : private OptionsHolder, public oz_ekle_frm {
public:
    explicit OptionsScreen(Terminal& t) : OptionsHolder{ItemOptions(t)}, oz_ekle_frm(t, options) {}
};

// One screen to measure: `make` returns it already prepared, and `after_show` brings it to its
// largest state once it is shown.
struct ScreenCase {
    const char* name;
    bool closes_by_its_box; // the window's close box leaves it
    std::function<std::unique_ptr<QDialog>(Terminal&)> make;
    std::function<void(QDialog&)> after_show = [](QDialog&) {};
};

} // namespace

TEST(ScreenFit, EveryScreensButtonsLieInsideTheScreen)
{
    widget_app();
    FullScreenStation kiosk;
    // The flag is whether the kiosk close box should be visible: true for the order and detail
    // screens, false for sign-in, main menu, prompt and payment pickers.
    const ScreenCase cases[] = {
        {"login_frm", false,
         [](Terminal& t) {
             auto screen = std::make_unique<login_frm>(t, [](const QString&) {});
             screen->prepare();
             return screen;
         }},
        {"anamenu_frm", false,
         [](Terminal& t) {
             auto screen = std::make_unique<anamenu_frm>(t);
             screen->show_for(QStringLiteral("Salon"));
             return screen;
         },
         [](QDialog& screen) {
             // The grid shows as many whole rows as it has room for, each with room
             // for a cell's three lines, under the extended buttons too.
             auto* grid = control<GridView>(screen, "grid");
             // Worked example: with a viewport of 400 and a minimum row of 60, six rows fit; a row
             // stretched to 66 still gives 400/66 = 6, but 70 would give 5 and fail.
             const int height = grid->viewport()->height();
             const int row = grid->rowHeight(0);
             EXPECT_GE(row, 3 * grid->fontMetrics().lineSpacing());
             EXPECT_EQ(height / row, height / grid->min_row_height()) << height << " / " << row;
             EXPECT_GE(height / row, 3) << "rows shown";
         }},
        {"sifresor_frm", false,
         [](Terminal& t) {
             auto screen = std::make_unique<sifresor_frm>(t);
             // Waiter-code mode is measured; the other modes use the same screen.
             screen->prepare(PromptMode::WaiterCode);
             return screen;
         }},
        {"ekle_frm", true, [](Terminal& t) { return std::make_unique<ekle_frm>(t); }},
        {"oz_ekle_frm", true, [](Terminal& t) { return std::make_unique<OptionsScreen>(t); },
         [](QDialog& screen) {
             // With its keypad open.
             QTest::mouseClick(control<QPlainTextEdit>(screen, "mmo1")->viewport(), Qt::LeftButton);
             // Lets the keypad that the click opened be laid out before the screen's size is read.
             QApplication::processEvents();
         }},
        {"detayfrm", true, [](Terminal& t) { return std::make_unique<detayfrm>(t); }},
        {"mars_frm", true, [](Terminal& t) { return std::make_unique<mars_frm>(t); }},
        {"hizlihesap_frm", true, [](Terminal& t) { return std::make_unique<hizlihesap_frm>(t); }},
        {"indt_frm", false, [](Terminal& t) { return std::make_unique<indt_frm>(t); }},
        {"carisec_frm", false, [](Terminal& t) { return std::make_unique<carisec_frm>(t); }},
        {"yenimusteri_frm", false, [](Terminal& t) { return std::make_unique<yenimusteri_frm>(t); }},
    };
    // Each size and screen gets a fresh station, so rows or selections changed by one screen
    // cannot affect the next.
    for (const QSize display : {QSize(800, 600), QSize(1024, 768)})
        for (const ScreenCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(display.width()));
            const auto station = busy_station();
            const std::unique_ptr<QDialog> screen = c.make(station->t());
            show_on_display(*screen, display);
            c.after_show(*screen);
            EXPECT_LE(screen->width(), display.width());
            EXPECT_LE(screen->height(), display.height());
            // `buttons_outside` is called again only to name the offending buttons in the failure
            // message.
            EXPECT_TRUE(buttons_outside(*screen).isEmpty()) << buttons_outside(*screen).join(", ").toStdString();
            // The kiosk title strip must show the same text as the window title.
            EXPECT_EQ(control<QLabel>(*screen, "lblTitleBar")->text(), screen->windowTitle());
            EXPECT_EQ(control<QPushButton>(*screen, "btnTitleClose")->isVisible(), c.closes_by_its_box);
            // Hidden before the next case so only one screen is up at a time.
            screen->hide();
        }
}

// The hall boxes of the sign-in and the main screen open from a touch anywhere on
// them and stay open once the touch ends, with rows a finger hits.
TEST(ScreenFit, HallListsOpenFromTheWholeFieldWithTallRows)
{
    widget_app();
    const auto station = busy_station();
    login_frm sign_in(station->t(), [](const QString&) {});
    sign_in.prepare();
    anamenu_frm main_screen(station->t());
    main_screen.show_for(QStringLiteral("Salon"));
    const struct {
        QDialog* screen;
        const char* box;
    } cases[] = {{&sign_in, "edt1"}, {&main_screen, "possecim"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        show_on_display(*c.screen, QSize(800, 600));
        auto* halls = control<QComboBox>(*c.screen, c.box);
        // An editable box takes clicks on its line edit, so the touch goes there; a plain box
        // takes it itself.
        QWidget* field = halls->lineEdit() ? static_cast<QWidget*>(halls->lineEdit()) : halls;
        // The touch lands 8 px from the left edge, away from the drop arrow, to show the whole
        // field opens the list.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(8, field->height() / 2));
        QAbstractItemView* list = halls->view();
        EXPECT_TRUE(list->isVisible());
        // Salon and Teras only; neither station has a take-away point.
        ASSERT_EQ(halls->count(), 2);
        for (int row = 0; row < halls->count(); ++row)
            EXPECT_GE(list->visualRect(list->model()->index(row, 0)).height(), 48);
        // Closed by hand because the list stays open after the touch ends.
        halls->hidePopup();
        c.screen->hide();
    }
}
