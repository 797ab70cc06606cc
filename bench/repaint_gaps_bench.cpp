// How long the main window goes without painting while a print waits, and how
// long the print takes: a kitchen send of three departments whose network
// printers never accept a connection (printer timeout 3 s), and a 16-item bill on
// a sheet printer (model 2, a pause after every line). bench/repaint_gaps.sh runs
// it beside the same program built without the change.
#include "../tests/support/silent_printer.h"
#include "bill_printing/bill_layouts.h"
#include "kitchen/kitchen_send.h"
#include "terminal/table_queries.h"
#include "test_terminal.h"
#include "widget_app.h"
#include "widgets/qt_ui.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace quil;
using namespace quil::test;

namespace {

// A window that asks for its next repaint as soon as it has painted, and notes
// when it painted.
class PaintingWindow : public QWidget {
public:
    PaintingWindow()
    {
        resize(800, 600);
        show();
    }
    QElapsedTimer clock;
    std::vector<qint64> painted; // clock milliseconds

protected:
    void paintEvent(QPaintEvent*) override
    {
        painted.push_back(clock.elapsed());
        update();
    }
};

struct Figures {
    qint64 longest_gap_ms = 0;
    qint64 total_ms = 0;
};

// Runs `print` as a screen handler runs it, on the user-interface thread.
template <typename Print> Figures measure(PaintingWindow& window, Print print)
{
    window.clock.start();
    window.painted.clear();
    if (!QTest::qWaitFor([&] { return !window.painted.empty(); }))
        throw std::runtime_error("the window never painted");
    window.clock.start();
    window.painted.clear();
    print();
    Figures figures;
    figures.total_ms = window.clock.elapsed();
    qint64 last = 0;
    window.painted.push_back(figures.total_ms);
    for (qint64 at : window.painted) {
        figures.longest_gap_ms = std::max(figures.longest_gap_ms, at - last);
        last = at;
    }
    return figures;
}

// A terminal on a real clock and the Qt screen, over a fresh test database, with
// the station waiter the bills name as their cashier.
struct Scene {
    explicit Scene(Settings settings = {})
    {
        ui.set_parent(&window);
        StationConfig station = TestTerminal::default_station();
        station.gar = QStringLiteral("Kasa 1");
        tt.terminal = std::make_unique<Terminal>(tt.database.db(), station, settings, clock, ui,
                                                 ErrorLog(tt.database.path("quil.error.log"), clock));
    }
    Terminal& t() { return tt.t(); }

    QApplication& app = widget_app();
    TestTerminal tt;
    SystemClock clock;
    QtUi ui;
    PaintingWindow window;
};

void report(benchmark::State& state, const Figures& figures)
{
    state.counters["longest_gap_ms"] = double(figures.longest_gap_ms);
    state.counters["total_ms"] = double(figures.total_ms);
}

void KitchenSendToThreeDeadPrinters(benchmark::State& state)
{
    SilentPrinter printers[3];
    Settings settings;
    settings.printer_timeout = 3;
    Scene scene(settings);
    Terminal& t = scene.t();
    scene.tt.sql("INSERT INTO Q_master_table (hall_name, Masa, sira, pax, waiter) VALUES ('Salon', '7', 1, 2, 'Ali')");
    const QStringList departments = {"Mutfak", "Izgara", "Bar"};
    for (int i = 0; i < 3; ++i) {
        scene.tt.sql("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES ('Salon', ?, ?)",
                     {departments[i], printers[i].address()});
        // Each queue row and its order line share a line code; the ticket names the line's waiter.
        scene.tt.sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteKodu, ReceteAdi, adet, total, sil, waiter,"
                     " department) VALUES ('Salon', '7', 'X', ?, 1, 10, ?, 'Ali', ?)",
                     {"Item " + departments[i], i + 1, departments[i]});
        scene.tt.sql("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet, sil, category, department, gndr,"
                     " iade) VALUES ('Salon', '7', ?, 1, ?, 'Yiyecek', ?, 'gonder', 0)",
                     {"Item " + departments[i], i + 1, departments[i]});
    }
    t.selection.hall = "Salon";
    t.selection.table = "7";
    for (auto _ : state)
        report(state, measure(scene.window, [&] { btnGonderClick(t); }));
}

void SheetBillOfSixteenItems(benchmark::State& state)
{
    Scene scene;
    Terminal& t = scene.t();
    scene.tt.sql("INSERT INTO Q_Admin (hall_name, which_port, which_portad, which_prnt, caption1, caption2, caption3,"
                 " adisyonyaz, cariadres, DVZ, malifis, onodeme) VALUES ('Salon', '/dev/null', '', 2, 'Lokanta', '',"
                 " '', 0, 0, 0, 0, 0)");
    scene.tt.sql("INSERT INTO Q_master_table (hall_name, Masa, masaadi, sira, pax, waiter, Adsno, adisyaz, subtotal,"
                 " total, servpercent, servtotal, indpercent, indtotal, manser, manindyuz, kuv_tut, on_odeme)"
                 " VALUES ('Salon', '7', '', 1, 2, 'Ali', 12, 0, 160, 160, 0, 0, 0, 0, 0, 0, 0, 0)");
    for (int i = 1; i <= 16; ++i)
        scene.tt.sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteKodu, ReceteAdi, adet, total, yaz, fatura)"
                     " VALUES ('Salon', '7', 'X', ?, 1, 10, 1, 'YEMEK')",
                     {QStringLiteral("Item %1").arg(i)});
    t.selection.hall = "Salon";
    t.selection.table = "7";
    t.selection.bill_number = "12";
    load_table_row(t);
    for (auto _ : state)
        report(state, measure(scene.window, [&] { starsp298(t); }));
}

} // namespace

BENCHMARK(KitchenSendToThreeDeadPrinters)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(SheetBillOfSixteenItems)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
