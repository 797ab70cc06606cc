// The table grid's rebuild, the one-read way (rebuild_grid) against the table-by-table
// way, on the embedded database: statements and time per rebuild.
#include "../tests/tables/per_table_grid.h"
#include "../tests/tables/table_fixture.h"
#include "tables/grid.h"

#include <benchmark/benchmark.h>

using namespace quil;
using namespace quil::test;

namespace {

// A hall of `tables` tables: a third occupied with three order lines each, a fifth
// with a line waiting for the kitchen; overtime colouring on or off.
std::unique_ptr<TestTerminal> restaurant(int tables, bool overtime)
{
    auto tt = std::make_unique<TestTerminal>();
    tt->database.db().transaction([&] {
        add_hall(*tt, "Salon", {{"sure", overtime ? 30 : 0}, {"RNK", "8421504"}, {"view_table", 1}});
        add_hall(*tt, "Bahçe");
        for (int n = 1; n <= tables; ++n) {
            const QString masa = QString::number(n);
            QVariantMap columns;
            if (n % 3 == 0)
                columns = {{"waiter", "Garson"}, {"subtotal", n * 3.5}, {"adisyaz", n % 2}};
            add_table(*tt, "Salon", masa, n, columns);
            add_table(*tt, "Bahçe", masa, n);
            if (n % 3 == 0)
                for (int line = 0; line < 3; ++line)
                    add_order_line(*tt, "Salon", masa, 5, line == 2 ? "11:45:00" : "11:00:00");
            if (n % 5 == 0)
                add_waiting_line(*tt, "Salon", masa);
        }
    });
    tt->t().selection.hall = "Salon";
    return tt;
}

template <typename Rebuild> void run(benchmark::State& state, Rebuild rebuild)
{
    auto tt = restaurant(int(state.range(0)), state.range(1) != 0);
    Database& db = tt->database.db();
    const quint64 before = db.statement_count();
    for (auto _ : state)
        rebuild(tt->t());
    state.counters["statements"] = double(db.statement_count() - before) / double(state.iterations());
    state.counters["tables"] = double(state.range(0));
}

void BM_OneRead(benchmark::State& state)
{
    run(state, [](Terminal& t) {
        rebuild_grid(t);
        benchmark::DoNotOptimize(t.grid.cells.data());
    });
}

void BM_TableByTable(benchmark::State& state)
{
    run(state, [](Terminal& t) {
        GridModel grid = per_table_grid(t);
        benchmark::DoNotOptimize(grid.cells.data());
    });
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int overtime : {0, 1})
        for (int tables : {50, 200, 1000})
            b->Args({tables, overtime});
    b->ArgNames({"tables", "overtime"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_OneRead)->Apply(sizes);
BENCHMARK(BM_TableByTable)->Apply(sizes);
BENCHMARK_MAIN();
