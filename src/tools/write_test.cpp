#include "tools/write_test.h"

#include "tools/probe_sale.h"

#include "core/error.h"
#include "core/station_config.h"
#include "store/dialect.h"

#include <QElapsedTimer>
#include <functional>

namespace quil {

namespace {

// The probe rows' hall: a name no restaurant uses.
const QString kProbeHall = QStringLiteral("quil-db write test");

// One step: what it tries, and the reason it failed (empty when it passed).
struct Step {
    QString what;
    std::function<QString(Database&)> run;
};

// The sale's table, in a hall of the restaurant: a name no restaurant gives a table.
const QString kProbeTable = QStringLiteral("quil-db probe");

void insert_table(Database& db, const QString& hall, const QString& table, const QVariant& day, const QVariant& account)
{
    db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, today, HESADI) VALUES (?, ?, ?, ?)"),
            {hall, table, day, account});
}

void insert_probe(Database& db, const QString& table, const QVariant& day, const QVariant& account)
{
    insert_table(db, kProbeHall, table, day, account);
}

// The day is read back as the server holds it, not only found by the value bound to
// store it: a column that keeps days as texts would find the one bound value again
// whatever text it made of it.
QString date_step(Database& db)
{
    const QString day = QStringLiteral("13.12.2026");
    const QVariant bound = db.date_value(day);
    insert_probe(db, QStringLiteral("1"), bound, QStringLiteral("x"));
    Row stored;
    {
        const Database::BackendSpecific server_text(db);
        stored = db.first(QStringLiteral("SELECT %1 AS day FROM Q_master_table WHERE hall_name = ? AND Masa = ?")
                              .arg(db.dialect().day_as_text(QStringLiteral("today"))),
                          {kProbeHall, QStringLiteral("1")});
    }
    if (stored.empty())
        return QStringLiteral("the probe row was not found again");
    if (const QString back = stored.text(QStringLiteral("day")).trimmed(); back != day)
        return QStringLiteral("%1 was stored as '%2'").arg(day, back);
    const Row found =
        db.first(QStringLiteral("SELECT COUNT(*) AS n FROM Q_master_table WHERE hall_name = ? AND today = ?"),
                 {kProbeHall, bound});
    return found.number("n") == 1 ? QString() : QStringLiteral("the day was not found again as stored");
}

QString text_step(Database& db)
{
    const QString stored = QStringLiteral("şiş ığdır İzmir 7c3f");
    insert_probe(db, stored, db.date_value(QStringLiteral("01.02.2026")), QStringLiteral("x"));
    const Rows found = db.select(QStringLiteral("SELECT Masa FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                                 {kProbeHall, QStringLiteral("ŞİŞ IĞDIR İZMİR 7C3F")});
    if (found.size() != 1)
        return QStringLiteral("'ŞİŞ IĞDIR İZMİR 7C3F' does not find '%1' (case rules not Turkish)").arg(stored);
    const QString back = found.front().text(QStringLiteral("Masa"));
    return back == stored ? QString() : QStringLiteral("'%1' came back as '%2'").arg(stored, back);
}

QString null_step(Database& db)
{
    insert_probe(db, QStringLiteral("2"), db.date_value(QStringLiteral("01.02.2026")), QVariant());
    const Row found =
        db.first(QStringLiteral("SELECT COUNT(*) AS n FROM Q_master_table WHERE hall_name = ? AND HESADI IS NULL"),
                 {kProbeHall});
    return found.number("n") == 1 ? QString() : QStringLiteral("the NULL was not stored as NULL");
}

QString counters_step(Database& db)
{
    const qint64 first = db.next_line_code();
    const qint64 second = db.next_line_code();
    if (second != first + 1)
        return QStringLiteral("line codes %1 then %2").arg(first).arg(second);
    const qint64 bill = db.next_bill_number();
    return bill > 0 ? QString() : QStringLiteral("bill number %1").arg(bill);
}

// What the terminal writes when it sells, as the site's columns, triggers and
// permissions take it: in the hall the station opens with, for the hall's settings
// and items are the ones its first shift meets.
QString sale_step(Database& db, const StationConfig& station)
{
    QString hall = station.ppos.trimmed();
    if (hall.isEmpty())
        hall = db.first(QStringLiteral("SELECT MIN(hall_name) AS hall FROM Q_Admin")).text(QStringLiteral("hall"));
    if (hall.isEmpty())
        return QStringLiteral("no hall in Q_Admin to sell in");
    insert_table(db, hall, kProbeTable, db.date_value(QStringLiteral("01.02.2026")), QStringLiteral(""));
    return sell_on_probe_table(db, station, hall, kProbeTable);
}

// A table row locked here must hold off a second connection's lock until that
// connection's time limit ends its wait.
QString lock_step(Database& db, const ConnectionParameters& parameters)
{
    // A server's statements then have no time limit: the second connection would wait
    // as long as the lock is held, here for ever.
    if (parameters.backend != Backend::Sqlite && parameters.query_timeout_seconds == 0)
        return QStringLiteral("query_timeout=0 sets no time limit: a second connection waits for a held lock "
                              "for ever");
    const Rows tables = db.select(QStringLiteral("SELECT hall_name, Masa FROM Q_master_table"));
    if (tables.isEmpty())
        return QStringLiteral("no table in Q_master_table to lock");
    const QVariantList key = {tables.front().text(QStringLiteral("Masa")),
                              tables.front().text(QStringLiteral("hall_name"))};
    const QString lock =
        db.dialect().locking_select(QStringLiteral("Q_master_table"), QStringLiteral("Masa = ? AND hall_name = ?"));
    db.select(lock, key);
    const auto second = Database::open(parameters);
    QElapsedTimer waited;
    waited.start();
    try {
        second->transaction([&] { second->select(lock, key); });
    } catch (const NoAnswer&) {
        // A lost connection at the first statement is tried once more, so the wait
        // may last two time limits.
        const qint64 limit_ms = (2 * qint64(parameters.query_timeout_seconds) + 3) * 1000;
        return waited.elapsed() <= limit_ms ? QString()
                                            : QStringLiteral("the wait ended only after %1 ms").arg(waited.elapsed());
    } catch (const Error& e) {
        // Refused (a permission, a lock time-out of the server's own) is not the wait
        // the terminal relies on.
        return QStringLiteral("the second connection's lock failed instead of waiting: ") + e.message();
    }
    return QStringLiteral("a second connection took the lock at once");
}

} // namespace

WriteTestReport run_write_test(Database& db, const ConnectionParameters& parameters, const StationConfig& station)
{
    const Step steps[] = {
        {QStringLiteral("a date with a day above 12"), date_step},
        {QStringLiteral("Turkish text found by its upper case"), text_step},
        {QStringLiteral("a NULL"), null_step},
        {QStringLiteral("line code and bill number counters"), counters_step},
        {QStringLiteral("an add and a closing of a probe table"), [&](Database& d) { return sale_step(d, station); }},
        {QStringLiteral("the table lock and the time limit of a second connection"),
         [&](Database& d) { return lock_step(d, parameters); }},
    };
    WriteTestReport report;
    int passed = 0;
    for (const Step& step : steps) {
        QString problem;
        try {
            db.rolled_back([&] { problem = step.run(db); });
        } catch (const ConnectionLost&) {
            throw; // no step can run without the server: the check ends
        } catch (const Error& e) {
            problem = e.message();
        }
        passed += problem.isEmpty() ? 1 : 0;
        report.lines << QStringLiteral("write test: %1: %2")
                            .arg(step.what, problem.isEmpty() ? QStringLiteral("passed")
                                                              : QStringLiteral("FAILED (") + problem + ')');
    }
    const qsizetype total = std::size(steps);
    report.lines << QStringLiteral("write test: %1 of %2 passed").arg(passed).arg(total);
    report.passed = passed == total;
    return report;
}

} // namespace quil
