#include "store/dialect.h"
#include "test_terminal.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace quil;
using quil::test::TestDatabase;

namespace {

struct Drawn {
    QList<qint64> line_codes;
    QList<qint64> bill_numbers;
    std::string error;
};

// Draws from both counters in turn on a connection of its own thread, each draw
// as the terminal makes it: in the transaction of its action, after the table's
// row was read under its lock.
void draw(const TestDatabase& t, int rounds, Drawn& drawn)
{
    try {
        auto db = t.connect();
        const auto in_action = [&](const std::function<qint64()>& counter, QList<qint64>& numbers) {
            db->transaction([&] {
                db->first(db->dialect().locking_select("Q_master_table", "masa = ? AND hall_name = ?"), {"7", "Salon"});
                numbers.append(counter());
            });
        };
        for (int i = 0; i < rounds; ++i) {
            in_action([&] { return db->next_line_code(); }, drawn.line_codes);
            in_action([&] { return db->next_bill_number(); }, drawn.bill_numbers);
        }
    } catch (const std::exception& e) {
        drawn.error = e.what();
    }
}

QList<qint64> sorted(QList<qint64> a, const QList<qint64>& b)
{
    a.append(b);
    std::sort(a.begin(), a.end());
    return a;
}

QList<qint64> one_to(int n)
{
    QList<qint64> numbers;
    for (int i = 1; i <= n; ++i)
        numbers.append(i);
    return numbers;
}

} // namespace

// Two stations drawing line codes and bill numbers at the same moment never get the
// same one, and no number is skipped.
TEST(Counters, TwoStationsDrawingAtOnceNeverShareANumber)
{
    constexpr int kRounds = 40;
    TestDatabase t;
    Drawn first, second;
    std::thread a(draw, std::cref(t), kRounds, std::ref(first));
    std::thread b(draw, std::cref(t), kRounds, std::ref(second));
    a.join();
    b.join();
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(second.error, "");

    EXPECT_EQ(sorted(first.line_codes, second.line_codes), one_to(2 * kRounds));
    EXPECT_EQ(sorted(first.bill_numbers, second.bill_numbers), one_to(2 * kRounds));
    EXPECT_EQ(t.db().first("SELECT SILME_NO FROM Q_SETUP").number("SILME_NO"), 2 * kRounds);
    EXPECT_EQ(t.db().first("SELECT COUNT(*) AS n FROM Q_adisyon").number("n"), 2 * kRounds);
    // Each station's own numbers rise.
    for (const Drawn* drawn : {&first, &second}) {
        EXPECT_TRUE(std::is_sorted(drawn->line_codes.begin(), drawn->line_codes.end()));
        EXPECT_TRUE(std::is_sorted(drawn->bill_numbers.begin(), drawn->bill_numbers.end()));
    }
}
