#pragma once

#include "store/database.h"
#include "terminal/line_draft.h"
#include "terminal/selection.h"

#include <memory>
#include <optional>

namespace quil {

// Where a book action's kitchen ticket stands.
enum class BookTicket {
    Waiting,  // not printed: queued for the kitchen when written
    Printing, // handed to the printer; a restart finds it so only when it stopped in between
    Printed,  // the printer took it
};

// One action taken on this station while the server was out of reach: one line
// added to a table.
struct BookAction {
    qint64 seq = 0; // the order actions were taken in
    QString id;     // unique; stored on the server with what the action wrote
    TableKey table;
    LineDraft line;
    std::optional<BookCovers> covers;
    BookTicket ticket = BookTicket::Waiting;
};

// The station's own order book: a small SQLite file in the station's state folder
// that keeps each action taken while the server is out of reach until the server
// has it. Every change is synced to disk before it returns (WAL, full sync): a
// terminal killed or a power cut at any point loses no action it took.
class OrderBook {
public:
    // Opens the book, creating it; throws Error when it cannot.
    explicit OrderBook(const QString& path);
    ~OrderBook();
    OrderBook(const OrderBook&) = delete;
    OrderBook& operator=(const OrderBook&) = delete;

    // orders.book in the station's state folder.
    static QString default_path();

    // Keeps a new action, before anything of it is printed, and returns it.
    BookAction take(const TableKey& table, const LineDraft& line, const std::optional<BookCovers>& covers);
    // Every action not yet written, in the order taken; or those of one table.
    QList<BookAction> actions() const;
    QList<BookAction> actions_of(const TableKey& table) const;
    int size() const;

    void set_ticket(const QList<qint64>& seqs, BookTicket ticket);
    // Forgets an action taken back before it printed; the covers it carried go on
    // with the table's next action.
    void take_back(qint64 seq);
    // Forgets an action the server has.
    void written(qint64 seq);

    // Kitchen queue rows (QT_ID) of a table whose ticket printed while the server did
    // not hear their deletion: deleted when it answers again, instead of printed twice.
    void remember_printed_rows(const TableKey& table, const QVariantList& ids);
    QHash<QString, QPair<TableKey, QVariantList>> printed_rows() const; // by table
    void forget_printed_rows(const TableKey& table);

    const QString& path() const { return path_; }
    // Actions taken into the book and written from it since it was opened.
    int taken_count() const { return taken_; }
    int written_count() const { return written_; }

private:
    QList<BookAction> read(const QString& where, const QVariantList& params) const;

    QString path_;
    std::unique_ptr<Database> db_;
    int taken_ = 0;
    int written_ = 0;
};

} // namespace quil
