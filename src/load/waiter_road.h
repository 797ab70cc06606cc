#pragma once

#include "load/load_ui.h"

#include <QHash>
#include <random>

namespace quil {

class Terminal;
class OrderEntry;
class PaperTrail;

// One simulated waiter on one hall: each step touches a random table and does what
// a waiter does there, through the same handlers as the screens: open a free table
// and order, order more, correct a queued line, send, print the bill, move the bill
// to another table, close it with a payment type.
class WaiterRoad {
public:
    WaiterRoad(Terminal& t, LoadUi& ui, QString hall, unsigned seed);

    // Works only the first `count` tables of the hall, and gives every line a tag
    // of `paper` (the one-table mode: all terminals on one table, or a few).
    void work_tables(int count, PaperTrail& paper);

    // One action on a random table; throws what the action threw.
    void step();

    // Actions done, by kind.
    const QHash<QString, int>& actions() const { return actions_; }

private:
    bool select(const QString& table);
    void order(OrderEntry& entry);
    bool add_line(OrderEntry& entry);
    void transfer();
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool chance(int percent) { return pick(100) < percent; }
    void count(const QString& action) { ++actions_[action]; }

    Terminal& t_;
    LoadUi& ui_;
    QString hall_;
    std::mt19937 random_;
    QStringList tables_;
    QStringList payment_types_;
    QHash<QString, int> actions_;
    PaperTrail* paper_ = nullptr;
    bool closing_ = false;  // a closing of the selected table runs
    QString corrected_tag_; // the tag of the queue row a correction under way takes back
};

} // namespace quil
