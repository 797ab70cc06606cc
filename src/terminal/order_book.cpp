/*
 * Keeps the station's order-book actions in a local SQLite file. take stores a line as compact
 * JSON under a fresh UUID with a Waiting ticket, then reads back the seq SQLite gave it. read
 * turns rows back into BookAction in seq order. set_ticket, take_back and written change or remove
 * actions by seq. A separate printed_rows table keeps kitchen queue ids per table until they are
 * forgotten. taken_ and written_ count only what this open book did.
 */
#include "terminal/order_book.h"

#include "core/error.h"
#include "core/numbers.h"
#include "core/state_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <utility>

namespace quil {

namespace {

// The columns read selects; action_of takes them by name.
const QString kColumns = QStringLiteral("seq, action_id, hall, table_number, line, covers, cover_charge, ticket");

// The texts of a line as the book names them.
const std::pair<const char*, QString LineDraft::*> kTexts[] = {
    {"group", &LineDraft::group},
    {"articel_id", &LineDraft::articel_id},
    {"item_code", &LineDraft::item_code},
    {"item_name", &LineDraft::item_name},
    {"quantity", &LineDraft::quantity},
    {"options_text", &LineDraft::options_text},
    {"department", &LineDraft::department},
    {"category", &LineDraft::category},
    {"invoice_class", &LineDraft::invoice_class},
    {"line_waiter", &LineDraft::line_waiter},
    {"table_waiter", &LineDraft::table_waiter},
    {"table_waiter_code", &LineDraft::table_waiter_code},
    {"arrival_time", &LineDraft::arrival_time},
    {"date", &LineDraft::date},
    {"time", &LineDraft::time},
};

// A line's values as the book keeps them. Prices go as the doubles they are: a
// JSON number gives back the double it was written from. The amount goes in its
// five-decimal form, the text the journal row gets.
QByteArray line_json(const LineDraft& line)
{
    // Only these four values and the kTexts members are kept. A line read back has bill_number
    // unset and credit_hall and reservation false.
    QJsonObject object{{"unit_price", line.unit_price.value()},
                       {"unit_cost", line.unit_cost.value()},
                       {"amount", line.amount.five_decimals()},
                       {"counted", line.counted}};
    for (const auto& [name, member] : kTexts)
        object.insert(QLatin1String(name), line.*member);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

LineDraft line_of(const QString& json)
{
    // Text that is not a JSON object yields an empty object: texts come back empty, prices 0 and
    // counted false.
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    LineDraft line;
    for (const auto& [name, member] : kTexts)
        line.*member = o.value(QLatin1String(name)).toString();
    line.unit_price = Money(o.value("unit_price").toDouble());
    line.unit_cost = Money(o.value("unit_cost").toDouble());
    // The amount is parsed back from its five-decimal text with num::parse.
    line.amount = Money(num::parse(o.value("amount").toString()));
    line.counted = o.value("counted").toBool();
    return line;
}

BookAction action_of(const Row& row)
{
    BookAction action;
    action.seq = qint64(row.number(QStringLiteral("seq")));
    action.id = row.text(QStringLiteral("action_id"));
    action.table = {row.text(QStringLiteral("hall")), row.text(QStringLiteral("table_number"))};
    action.line = line_of(row.text(QStringLiteral("line")));
    // An empty covers text means the action carried none, and cover_charge is then not read.
    if (!row.text(QStringLiteral("covers")).isEmpty())
        action.covers = BookCovers{row.number(QStringLiteral("covers")), row.money(QStringLiteral("cover_charge"))};
    action.ticket = BookTicket(int(row.number(QStringLiteral("ticket"))));
    return action;
}

// No covers are stored as NULL, as is their charge in take.
QVariant covers_value(const std::optional<BookCovers>& covers) { return covers ? QVariant(covers->count) : QVariant(); }

} // namespace

OrderBook::OrderBook(const QString& path) : path_(path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw Error(QStringLiteral("Cannot make the folder of the order book %1").arg(path));
    ConnectionParameters parameters;
    parameters.backend = Backend::Sqlite;
    parameters.sqlite_path = path;
    db_ = Database::open(parameters);
    const Database::BackendSpecific pragmas(*db_);
    // Each commit reaches the disk before it returns: an action the waiter saw taken
    // is there after a power cut.
    db_->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // AUTOINCREMENT keeps seq rising and never reused, and the UNIQUE action_id lets take find its
    // row again.
    db_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS book_actions (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "action_id TEXT NOT NULL UNIQUE, hall TEXT NOT NULL, table_number TEXT NOT NULL, "
                             "line TEXT NOT NULL, covers REAL, cover_charge REAL, ticket INTEGER NOT NULL)"));
    // printed_rows has no key, so remembering the same id twice stores it twice.
    db_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS printed_rows (hall TEXT NOT NULL, table_number TEXT NOT NULL, "
                             "qt_id INTEGER NOT NULL)"));
}

OrderBook::~OrderBook() = default;

QString OrderBook::default_path() { return QDir(state_folder()).filePath(QStringLiteral("orders.book")); }

BookAction OrderBook::take(const TableKey& table, const LineDraft& line, const std::optional<BookCovers>& covers)
{
    // seq stays 0 until the insert has given one.
    BookAction action{0, QUuid::createUuid().toString(QUuid::WithoutBraces), table, line, covers, BookTicket::Waiting};
    db_->exec(QStringLiteral("INSERT INTO book_actions (action_id, hall, table_number, line, covers, cover_charge, "
                             "ticket) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {action.id, table.hall, table.table, QString::fromUtf8(line_json(line)), covers_value(covers),
               covers ? QVariant(covers->charge.value()) : QVariant(), int(BookTicket::Waiting)});
    ++taken_;
    // The seq is found again through the unique action id just inserted.
    action.seq = qint64(db_->first(QStringLiteral("SELECT seq FROM book_actions WHERE action_id = ?"), {action.id})
                            .number(QStringLiteral("seq")));
    return action;
}

QList<BookAction> OrderBook::read(const QString& where, const QVariantList& params) const
{
    QList<BookAction> actions;
    // where is spliced into the text while its values go as bound parameters, and results always
    // come in seq order.
    for (const Row& row :
         db_->select(QStringLiteral("SELECT %1 FROM book_actions %2 ORDER BY seq").arg(kColumns, where), params))
        actions.append(action_of(row));
    return actions;
}

QList<BookAction> OrderBook::actions() const { return read(QString(), {}); }

QList<BookAction> OrderBook::actions_of(const TableKey& table) const
{
    return read(QStringLiteral("WHERE hall = ? AND table_number = ?"), {table.hall, table.table});
}

int OrderBook::size() const
{
    return int(db_->first(QStringLiteral("SELECT COUNT(*) AS n FROM book_actions")).number(QStringLiteral("n")));
}

void OrderBook::set_ticket(const QList<qint64>& seqs, BookTicket ticket)
{
    // All the seqs change in one transaction.
    db_->transaction([&] {
        for (const qint64 seq : seqs)
            db_->exec(QStringLiteral("UPDATE book_actions SET ticket = ? WHERE seq = ?"), {int(ticket), seq});
    });
}

void OrderBook::take_back(qint64 seq)
{
    db_->transaction([&] {
        // The covers are read before the delete, since the row is gone afterwards.
        const Row taken = db_->first(
            QStringLiteral("SELECT hall, table_number, covers, cover_charge FROM book_actions WHERE seq = ?"), {seq});
        db_->exec(QStringLiteral("DELETE FROM book_actions WHERE seq = ?"), {seq});
        if (taken.text(QStringLiteral("covers")).isEmpty())
            return;
        // The covers move to the table's lowest remaining seq. When the table has no other action,
        // the subquery finds none, no row is updated, and the covers are not kept.
        db_->exec(QStringLiteral("UPDATE book_actions SET covers = ?, cover_charge = ? WHERE seq = (SELECT MIN(seq) "
                                 "FROM book_actions WHERE hall = ? AND table_number = ?)"),
                  {taken.value(QStringLiteral("covers")), taken.value(QStringLiteral("cover_charge")),
                   taken.value(QStringLiteral("hall")), taken.value(QStringLiteral("table_number"))});
    });
}

void OrderBook::remember_printed_rows(const TableKey& table, const QVariantList& ids)
{
    db_->transaction([&] {
        for (const QVariant& id : ids)
            db_->exec(QStringLiteral("INSERT INTO printed_rows (hall, table_number, qt_id) VALUES (?, ?, ?)"),
                      {table.hall, table.table, id.toLongLong()});
    });
}

QHash<QString, QPair<TableKey, QVariantList>> OrderBook::printed_rows() const
{
    QHash<QString, QPair<TableKey, QVariantList>> rows;
    for (const Row& row : db_->select(QStringLiteral("SELECT hall, table_number, qt_id FROM printed_rows"))) {
        const TableKey table{row.text(QStringLiteral("hall")), row.text(QStringLiteral("table_number"))};
        // Rows are grouped under hall and table joined by a tab, with ids in select order.
        auto& entry = rows[table.hall + '\t' + table.table];
        entry.first = table;
        entry.second.append(row.value(QStringLiteral("qt_id")));
    }
    return rows;
}

void OrderBook::forget_printed_rows(const TableKey& table)
{
    db_->exec(QStringLiteral("DELETE FROM printed_rows WHERE hall = ? AND table_number = ?"),
              {table.hall, table.table});
}

void OrderBook::written(qint64 seq)
{
    // Unlike take_back, the action's covers are not moved on.
    db_->exec(QStringLiteral("DELETE FROM book_actions WHERE seq = ?"), {seq});
    ++written_;
}

} // namespace quil
