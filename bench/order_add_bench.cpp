// One order line added on the embedded database: time per add and statements per add.
#include "orders/order_entry.h"
#include "test_terminal.h"

#include <benchmark/benchmark.h>

using namespace quil;

namespace {

// Hall "Salon", table "5", one group with one item; order entry shown.
struct Menu {
    Menu()
    {
        tt.sql("INSERT INTO Q_Admin (hall_name, auto_print, aqua) VALUES ('Salon', 0, 0)");
        tt.sql("INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT, articel_id) VALUES ('Salon', 'Izgara', "
               "'MUTFAK', 1)");
        tt.sql("INSERT INTO Q_Grups (GRUP, CATEGORY, fatura) VALUES ('Izgara', 'Yiyecek', 'A')");
        tt.sql("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, MALIYET, SIRA, URUN, secenek, bgnsat, fixmenu) "
               "VALUES ('K1', 'Köfte', 'Izgara', 12.5, 4, 1, 1, 0, 0, 0)");
        tt.sql("INSERT INTO Q_master_table (hall_name, Masa, subtotal, total, kuv_tut) VALUES ('Salon', '5', 0, 0, 0)");
        t.selection.hall = "Salon";
        t.selection.table = "5";
        t.order_waiter = "Ali";
        entry.show();
        entry.select_group(0);
    }
    // A table with many lines makes each add reload more; start over now and then.
    void clear_table()
    {
        tt.sql("DELETE FROM Q_master_detay");
        tt.sql("DELETE FROM Q_master_delete");
        tt.sql("UPDATE Q_master_table SET subtotal = 0, total = 0");
    }

    test::TestTerminal tt;
    Terminal& t = tt.t();
    OrderEntry entry{t};
};

void BM_OrderAdd(benchmark::State& state)
{
    Menu menu;
    const int lines_kept = int(state.range(0));
    quint64 statements = 0;
    int lines = 0;
    for (auto _ : state) {
        menu.entry.select_item(0);
        menu.entry.press_key("2");
        const quint64 before = menu.t.db.statement_count();
        if (!menu.entry.add())
            state.SkipWithError("add refused");
        statements += menu.t.db.statement_count() - before;
        if (++lines >= lines_kept) {
            state.PauseTiming();
            menu.clear_table();
            lines = 0;
            state.ResumeTiming();
        }
    }
    state.counters["statements_per_add"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}

} // namespace

// The table holds at most this many lines while adding (a busy table has some dozens).
BENCHMARK(BM_OrderAdd)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
