// Statements, database round trips and milliseconds per waiter action (table touch,
// add, send, bill print, closing, grid rebuild) on the demo restaurant. The embedded
// file by default; with QUIL_TEST_ODBC (scripts/pg-cluster.sh) on the server, through
// a relay that counts the round trips and holds every chunk QUIL_BENCH_DELAY_MS
// milliseconds each way (default 0), as a slow wireless link does:
//   QUIL_BENCH_DELAY_MS=5 scripts/pg-cluster.sh build/round_trips_bench
#include "bill_printing/bill_print.h"
#include "load/load_ui.h"
#include "orders/order_entry.h"
#include "payment/bill_closing.h"
#include "round_trip_relay.h"
#include "store/demo_data.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "test_terminal.h"

#include <QFile>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

using namespace quil;

namespace {

std::optional<bench::RoundTripRelay> relay;

// The demo restaurant on the test database, worked by a terminal without screens
// whose printers are files.
struct Restaurant {
    Restaurant()
    {
        fill_demo_data(database.db());
        Settings settings;
        for (const char* name : {"MUTFAK", "IZGARA", "BAR", "KASA", "FIS"})
            settings.printer_aliases.insert(name, "file:" + database.path(QString::fromLatin1(name) + ".prn"));
        t = std::make_unique<Terminal>(database.db(), test::TestTerminal::default_station(), settings, clock, ui,
                                       ErrorLog(database.path("quil.error.log"), clock));
        t->selection.hall = "Salon";
        ui.prompt_answers = {
            {PromptMode::WaiterCode, "2"}, {PromptMode::WaiterReopen, "1111"}, {PromptMode::ReturnQuantity, "1"}};
        ui.on_waiter_code = [this] { t->order_waiter = "Ahmet"; };
        rebuild_grid(*t);
    }

    // Touches the cell of `table` as the grid shows it.
    void touch(const QString& table)
    {
        for (int row = 0; row < t->grid.rows; ++row)
            for (int column = 0; column < t->grid.columns; ++column)
                if (t->grid.at(column, row).text.section('\r', 0, 0).trimmed() == table) {
                    gridClickCell(*t, column, row);
                    return;
                }
    }

    test::TestDatabase database;
    SystemClock clock;
    LoadUi ui;
    std::unique_ptr<Terminal> t;
};

// The error log's last line: why an action failed.
std::string last_log_line(const Terminal& t)
{
    QFile file(t.log.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed().section('\n', -1).toStdString();
}

// Statements, round trips and time of each action, summed over the iterations.
class Counts {
public:
    // With QUIL_BENCH_TRACE set, each action's statements go to standard error.
    // Without a state (a warm-up) nothing is reported.
    Counts(benchmark::State* state, Database& db) : state_(state), db_(db)
    {
        if (qEnvironmentVariableIsSet("QUIL_BENCH_TRACE"))
            db_.set_statement_hook([](const QString& sql) { qInfo().noquote() << "    " << sql.simplified(); });
    }
    ~Counts()
    {
        for (const auto& [action, sum] : sums_) {
            if (!state_)
                break;
            state_->counters[action + " statements"] = per_action(sum.statements, sum.runs);
            if (relay)
                state_->counters[action + " round trips"] = per_action(sum.round_trips, sum.runs);
            state_->counters[action + " ms"] = per_action(sum.microseconds, sum.runs) / 1000.0;
        }
    }

    // Runs one action as a handler of the terminal (as a touch on a screen runs).
    void run(Terminal& t, const std::string& action, const std::function<void()>& work)
    {
        if (qEnvironmentVariableIsSet("QUIL_BENCH_TRACE"))
            qInfo().noquote() << QString::fromStdString(action);
        const quint64 statements = db_.statement_count();
        const quint64 round_trips = relay ? relay->round_trips() : 0;
        const auto start = std::chrono::steady_clock::now();
        if (!t.handle(work) && state_)
            state_->SkipWithError(("action failed: " + action + ": " + last_log_line(t)).c_str());
        const auto took = std::chrono::steady_clock::now() - start;
        Sum& sum = sums_[action];
        sum.microseconds += quint64(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
        sum.statements += db_.statement_count() - statements;
        sum.round_trips += (relay ? relay->round_trips() : 0) - round_trips;
        ++sum.runs;
    }

private:
    struct Sum {
        quint64 statements = 0;
        quint64 round_trips = 0;
        quint64 microseconds = 0;
        quint64 runs = 0;
    };
    static double per_action(quint64 sum, quint64 runs) { return double(sum) / double(runs ? runs : 1); }

    benchmark::State* state_;
    Database& db_;
    std::map<std::string, Sum> sums_;
};

// One guest: a free table touched, three lines ordered and sent, the table touched
// again, its bill printed and closed, the grid rebuilt.
void guest(Restaurant& r, Counts& counts, const QString& payment)
{
    Terminal& t = *r.t;
    counts.run(t, "touch free table", [&] { r.touch("3"); });
    OrderEntry entry(t);
    counts.run(t, "show order entry", [&] {
        entry.show();
        entry.select_group(0);
    });
    for (int line = 0; line < 3; ++line) {
        counts.run(t, "select item", [&] { entry.select_item(line % int(entry.items().size())); });
        entry.press_key("2");
        counts.run(t, "add", [&] { entry.add(); });
    }
    counts.run(t, "send", [&] { entry.send(); });
    counts.run(t, "touch occupied table", [&] { r.touch("3"); });
    counts.run(t, "bill print", [&] { btnFisClick(t); });
    counts.run(t, "closing", [&] { close_bill(t, payment); });
    counts.run(t, "grid rebuild", [&] { rebuild_grid(t); });
}

// Guests one after the other, after a first one that is not counted: the
// connection prepares each statement on its first run.
void BM_Guest(benchmark::State& state)
{
    Restaurant r;
    Terminal& t = *r.t;
    const QString payment = payment_types(t.db).first().text("odemetipi");
    t.handle([&] { // the demo's table 3 is occupied: free it for the first guest
        r.touch("3");
        close_bill(t, payment);
    });
    {
        Counts warm_up(nullptr, t.db);
        guest(r, warm_up, payment);
    }
    Counts counts(&state, t.db);
    for (auto _ : state)
        guest(r, counts, payment);
}

// Points QUIL_TEST_ODBC at a relay before the server that counts round trips and
// delays each chunk by QUIL_BENCH_DELAY_MS each way.
void start_relay()
{
    QString odbc = qEnvironmentVariable("QUIL_TEST_ODBC");
    if (odbc.isEmpty())
        return;
    const QRegularExpression server(R"((?i)SERVER=([^;]*))");
    const QRegularExpression port(R"((?i)PORT=(\d+))");
    const auto delay =
        std::chrono::microseconds(qRound64(qEnvironmentVariable("QUIL_BENCH_DELAY_MS").toDouble() * 1000));
    relay.emplace(server.match(odbc).captured(1), port.match(odbc).captured(1).toInt(), delay);
    odbc.replace(server, QStringLiteral("SERVER=127.0.0.1"));
    odbc.replace(port, QStringLiteral("PORT=%1").arg(relay->port()));
    qputenv("QUIL_TEST_ODBC", odbc.toUtf8());
}

} // namespace

BENCHMARK(BM_Guest)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    start_relay();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    relay.reset();
    return 0;
}
