// quil-screenshots OUTPUT_FOLDER [WIDTHxHEIGHT]: the README's pictures, taken from
// the terminal's own screens on the database that POS.INI and quil.conf of the
// working folder name (scripts/screenshots.sh runs it on a copy of the demo). Each
// screen is shown at 1024x768 (or the size given) without a title bar, as on a
// kiosk station, driven through its controls and grabbed; a dialog is drawn over
// the main screen it opens from.
#include "app/anamenu_frm.h"
#include "core/clock.h"
#include "core/error.h"
#include "core/error_log.h"
#include "core/settings.h"
#include "core/station_config.h"
#include "orders/ekle_frm.h"
#include "orders/oz_ekle_frm.h"
#include "payment/hizlihesap_frm.h"
#include "prompt/login_frm.h"
#include "prompt/sifresor_frm.h"
#include "store/station_connection.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "terminal/terminal.h"
#include "widgets/grid_view.h"
#include "widgets/qt_ui.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>

using namespace quil;

namespace {

class Pictures {
public:
    Pictures(QString folder, QSize display) : folder_(std::move(folder)), display_(display) {}

    void show(QWidget& screen)
    {
        screen.setWindowState(Qt::WindowNoState);
        screen.resize(display_);
        screen.show();
        settle();
    }
    // The screen alone, or drawn centred over `under`.
    void take(const QString& name, QWidget& screen, QWidget* under = nullptr)
    {
        settle();
        QPixmap picture = under ? under->grab() : screen.grab();
        if (under) {
            QPainter painter(&picture);
            const QPixmap top = screen.grab();
            painter.fillRect(picture.rect(), QColor(0, 0, 0, 60));
            painter.drawPixmap((picture.width() - top.width()) / 2, (picture.height() - top.height()) / 2, top);
        }
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        if (!picture.save(path))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::printf("%s\n", qPrintable(path));
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

private:
    QString folder_;
    QSize display_;
};

void press(QWidget& screen, const QString& button)
{
    if (auto* found = screen.findChild<QPushButton*>(button))
        found->click();
    Pictures::settle();
}

// Touches the row of `list` whose first cell reads `text` (the first row without one).
void touch_row(QWidget& screen, const QString& list, const QString& text, bool twice = false)
{
    auto* table = screen.findChild<QTableWidget*>(list);
    if (!table || table->rowCount() == 0)
        return;
    int row = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == text)
            row = r;
    emit table->cellClicked(row, 0);
    if (twice)
        emit table->cellDoubleClicked(row, 0);
    Pictures::settle();
}

// The grid cell of a table, touched as a waiter would.
void touch_table(Terminal& t, anamenu_frm& main_screen, const QString& masa)
{
    for (int row = 0; row < t.grid.rows; ++row)
        for (int column = 0; column < t.grid.columns; ++column)
            if (cell_table_number(t.grid, column, row).trimmed() == masa)
                emit main_screen.grid()->cellClicked(row, column);
    Pictures::settle();
}

// Order entry shown: two of the first grill, added.
void order_two_grills(Pictures& pictures, ekle_frm& order_entry)
{
    pictures.show(order_entry);
    touch_row(order_entry, QStringLiteral("cxGrid3"), QStringLiteral("Izgaralar"));
    touch_row(order_entry, QStringLiteral("cxGrid2"), {});
    press(order_entry, QStringLiteral("btnKey2"));
    press(order_entry, QStringLiteral("btn3"));
}

// The screens a touch opens are shown without a modal loop; the options screen
// takes the first option and its picture on the way.
class TourUi : public QtUi {
public:
    std::function<void(Screen)> on_screen;
    void show_screen(Screen screen) override
    {
        if (on_screen)
            on_screen(screen);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const QStringList size = argc == 3 ? QString::fromLatin1(argv[2]).split('x') : QStringList{"1024", "768"};
    const QSize display(size.value(0).toInt(), size.value(1).toInt());
    if (argc < 2 || argc > 3 || size.size() != 2 || display.isEmpty()) {
        std::fprintf(stderr, "usage: quil-screenshots OUTPUT_FOLDER [WIDTHxHEIGHT] (run in a folder with POS.INI)\n");
        return 2;
    }
    qputenv("QUIL_FULL_SCREEN", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quil"));
    Pictures pictures(QString::fromLocal8Bit(argv[1]), display);

    StationConfig station;
    if (!read_pos_ini(QDir::currentPath(), &station)) {
        std::fprintf(stderr, "no POS.INI in the working folder\n");
        return 1;
    }
    const Settings settings = load_settings(settings_path());
    const std::unique_ptr<Database> db = Database::open(station_connection(settings, station, QDir::currentPath()));
    SystemClock clock;
    TourUi ui;
    Terminal t(*db, station, settings, clock, ui, ErrorLog(QDir::current().filePath("screenshots.error.log"), clock));
    // The tour ends with the server out of reach, taking orders into the station's book.
    t.start_outage_orders(std::make_unique<OrderBook>(QDir::current().filePath(QStringLiteral("screenshots.book"))));

    login_frm login(t, [](const QString&) {});
    login.prepare();
    pictures.show(login);
    for (const char* key : {"key_1", "key_1", "key_1", "key_1"})
        press(login, QString::fromLatin1(key));
    pictures.take(QStringLiteral("sign-in"), login);
    login.btnGirisClick();
    login.hide();

    anamenu_frm main_screen(t);
    main_screen.show_for(station.ppos.isEmpty() ? QStringLiteral("Salon") : station.ppos);
    main_screen.show_waiter(login.waiter());
    pictures.show(main_screen);
    touch_table(t, main_screen, QStringLiteral("3"));
    pictures.take(QStringLiteral("main-screen"), main_screen);

    sifresor_frm prompt(t);
    prompt.prepare(PromptMode::WaiterCode);
    prompt.show();
    press(prompt, QStringLiteral("key_2"));
    press(prompt, QStringLiteral("key_2"));
    pictures.take(QStringLiteral("code-prompt"), prompt, &main_screen);
    prompt.hide();

    ekle_frm order_entry(t);
    oz_ekle_frm options(t, order_entry.entry().options());
    ui.on_screen = [&](Screen screen) {
        if (screen != Screen::oz_ekle_frm)
            return;
        pictures.show(options);
        touch_row(options, QStringLiteral("cxGrid1"), QStringLiteral("Az Pişmiş"), true);
        touch_row(options, QStringLiteral("cxGrid1"), QStringLiteral("Ekstra Lavaş"), true);
        pictures.take(QStringLiteral("item-options"), options);
        press(options, QStringLiteral("btngris"));
    };
    touch_table(t, main_screen, QStringLiteral("8"));
    order_two_grills(pictures, order_entry);
    pictures.take(QStringLiteral("order-entry"), order_entry);
    // A kitchen printer that does not print leaves its notice on every screen.
    press(order_entry, QStringLiteral("btn4"));
    order_entry.hide();
    main_screen.grid_rebuilt();
    pictures.take(QStringLiteral("notice"), main_screen);

    hizlihesap_frm payment(t);
    touch_table(t, main_screen, QStringLiteral("3"));
    payment.show();
    pictures.take(QStringLiteral("payment"), payment, &main_screen);
    payment.hide();

    // The server out of reach: orders go into the station's book, the grid as last read.
    db->set_statement_hook([](const QString&) { throw ConnectionLost(QStringLiteral("the server is gone")); });
    t.handle([&] { db->first(QStringLiteral("SELECT 1 AS n")); }, OutageNotice::Silent);
    ui.on_screen = {};
    touch_table(t, main_screen, QStringLiteral("8"));
    order_two_grills(pictures, order_entry);
    pictures.take(QStringLiteral("outage-order-entry"), order_entry);
    order_entry.hide();
    main_screen.grid_rebuilt();
    pictures.take(QStringLiteral("outage-main-screen"), main_screen);
    return 0;
}
