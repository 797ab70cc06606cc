#include "terminal/book_replay.h"

#include "core/error.h"
#include "terminal/line_store.h"
#include "terminal/order_book.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

enum class Outcome {
    Written,
    AlreadyWritten,
    Refused, // decided and recorded: the line is not stored
};

struct ActionWrite {
    Outcome outcome = Outcome::Written;
    QString problem; // what the waiter and the log are told, when anything
};

bool sent(const BookAction& action) { return action.ticket != BookTicket::Waiting; }

QString line_name(const BookAction& action)
{
    return QStringLiteral("%1 x %2 (%3 %4)")
        .arg(action.line.quantity, action.line.item_name, action.table.hall.trimmed(), action.table.table.trimmed());
}

// The covers typed on opening the table go on its row while it is still free: a
// table opened meanwhile keeps its own.
void write_covers(Terminal& t, const BookAction& action, const Row& table_row)
{
    if (!action.covers || !table_row.money(QStringLiteral("subtotal")).is_zero())
        return;
    t.db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, pax = ? WHERE Masa = ? AND hall_name = ?"),
              {action.covers->charge.value(), action.covers->count, action.table.table, action.table.hall});
}

ActionWrite write_action(Terminal& t, const BookAction& action)
{
    ActionWrite write;
    t.db.transaction([&] {
        write = {};
        const Row table_row = lock_table(t, action.table.hall, action.table.table);
        if (!t.db.first(QStringLiteral("SELECT action_id FROM Q_outage_actions WHERE action_id = ?"), {action.id})
                 .empty()) {
            write.outcome = Outcome::AlreadyWritten;
            return;
        }
        t.db.exec(QStringLiteral("INSERT INTO Q_outage_actions (action_id, hall_name, masa) VALUES (?, ?, ?)"),
                  {action.id, action.table.hall, action.table.table});
        const bool item_gone =
            t.db.first(QStringLiteral("SELECT KODU FROM Q_ITEMS WHERE KODU = ?"), {action.line.item_code}).empty();
        if (item_gone && !sent(action)) {
            write = {Outcome::Refused, QStringLiteral("%1: ürün silinmiş, sipariş yazılmadı").arg(line_name(action))};
            return;
        }
        write_covers(t, action, table_row);
        try {
            const StoredLine stored = store_line(t, action.table, action.line,
                                                 sent(action) ? KitchenState::AlreadySent : KitchenState::ToSend);
            if (t.recalculate_table)
                t.recalculate_table(t, action.table);
            if (item_gone)
                write.problem =
                    QStringLiteral("%1: ürün silinmiş, mutfağa gittiği için yazıldı").arg(line_name(action));
            else if (stored.count_short)
                write.problem = QStringLiteral("%1: ürün kalmadı, mutfağa gittiği için yazıldı").arg(line_name(action));
        } catch (const Refusal& refusal) {
            write = {Outcome::Refused,
                     refusal.reason == Refusal::Exhausted
                         ? QStringLiteral("%1: ürün kalmadı, sipariş yazılmadı").arg(line_name(action))
                         : QStringLiteral("%1: kredi yetersiz, sipariş yazılmadı").arg(line_name(action))};
        }
    });
    return write;
}

// Queue rows whose tickets printed while their deletion went unheard leave the queue
// first, each table's under its lock, as the kitchen send deletes them.
void delete_printed_rows(Terminal& t, OrderBook& book)
{
    const auto tables = book.printed_rows();
    for (const auto& [table, ids] : tables) {
        t.db.batch({lock_table_statement(t, table.hall, table.table), queue_rows_deletion(ids)});
        book.forget_printed_rows(table);
    }
}

} // namespace

ReplayReport replay_book(Terminal& t, OrderBook& book)
{
    delete_printed_rows(t, book);
    ReplayReport report;
    const auto tell = [&](const QString& problem) {
        report.problems << problem;
        t.log.append(QStringLiteral("Order book: ") + problem);
    };
    for (const BookAction& action : book.actions()) {
        ActionWrite write;
        try {
            write = write_action(t, action);
        } catch (const ConnectionLost&) {
            throw;
        } catch (const Error& e) {
            tell(QStringLiteral("%1: sunucu kabul etmedi, bu terminalde bekliyor (%2)")
                     .arg(line_name(action), e.message()));
            continue;
        }
        book.written(action.seq);
        // A terminal stopped between handing the ticket over and hearing that it
        // printed: it is stored as sent rather than printed twice.
        if (action.ticket == BookTicket::Printing)
            tell(QStringLiteral("%1: fişin yazıldığı bilinmiyor, mutfağa sorunuz").arg(line_name(action)));
        if (write.outcome == Outcome::Written)
            ++report.written;
        else if (write.outcome == Outcome::AlreadyWritten)
            ++report.already;
        if (!write.problem.isEmpty())
            tell(write.problem);
    }
    return report;
}

} // namespace quil
