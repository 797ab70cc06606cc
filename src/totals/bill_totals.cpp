#include "totals/bill_totals.h"

#include "core/error.h"
#include "core/numbers.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "totals/customer_lookup.h"

namespace quil {

namespace {

using num::parse;

// The customer's automatic discount percentage, "" when none applies.
QString customer_percentage(Database& db, const QString& account)
{
    const Row customer = customer_named(db, account);
    if (!customer.empty() && customer.number(QStringLiteral("auto_ind")) > 0)
        return customer.text(QStringLiteral("auto_ind"));
    return {};
}

} // namespace

ColumnValues BillTotals::columns() const
{
    ColumnValues values;
    if (adjusted)
        values = {{QStringLiteral("servpercent"), servpercent},
                  {QStringLiteral("subtotal"), subtotal.value()},
                  {QStringLiteral("indtotal"), indtotal.value()}};
    else if (from_lines)
        values = {{QStringLiteral("subtotal"), total.value()}};
    if (from_lines)
        values.append({QStringLiteral("total"), total.value()});
    return values;
}

Statement order_lines_sum_statement(const QString& hall, const QString& table)
{
    return {QStringLiteral("SELECT SUM(total) AS toplat, hall_name, masa FROM Q_master_detay "
                           "WHERE hall_name = ? AND masa = ? GROUP BY hall_name, masa"),
            {hall, table}};
}

OrderLinesSum order_lines_sum_of(const Rows& answer)
{
    if (answer.isEmpty())
        return {};
    const QString toplat = answer.first().text(QStringLiteral("toplat"));
    return {true, toplat.isEmpty() ? std::nullopt : std::optional<Money>(Money(parse(toplat)))};
}

OrderLinesSum order_lines_sum(Database& db, const QString& hall, const QString& table)
{
    const Statement read = order_lines_sum_statement(hall, table);
    return order_lines_sum_of(db.select(read.sql, read.params));
}

BillTotals compute_totals(Terminal& t, const QString& hall, const QString& table)
{
    const Row bill = read_table_row(t.db, hall, table);
    if (bill.empty())
        return {};
    return compute_totals(t, bill, order_lines_sum(t.db, hall, table), hall, table);
}

BillTotals compute_totals(Terminal& t, const Row& bill, const OrderLinesSum& lines, const QString& hall,
                          const QString& table)
{
    Database& db = t.db;
    BillTotals result;
    if (bill.empty())
        return result;
    const HallSettings settings = HallSettings::load(t, hall);

    // The gross total from the order lines; a table without lines keeps its stored one.
    result.from_lines = lines.toplat.has_value();
    const Money total = lines.toplat ? *lines.toplat : bill.money(QStringLiteral("total"));
    const Money subtotal = lines.toplat ? *lines.toplat : bill.money(QStringLiteral("subtotal"));
    result.total = total;
    result.subtotal = subtotal;

    const Money manindyuz = bill.money(QStringLiteral("manindyuz"));
    const Money manser = bill.money(QStringLiteral("manser"));

    // The percentages stay the texts the hall and the row hold; each amount is
    // kept as its number text would read back.
    QString service_percentage = QStringLiteral("0");
    Money service_amount;
    QString customer;
    Money discount_amount;
    Money amount_due;
    bool changed = false;

    // Above the threshold as the bill shows the subtotal, in whole cents.
    if (settings.servisac && settings.serviskota.in_whole_cents() < subtotal.in_whole_cents()) {
        service_percentage = settings.add_service_percent;
        service_amount = (total / 100 * parse(service_percentage)).in_general_form();
        changed = true;
    }

    const QString account = bill.text(QStringLiteral("HESADI"));
    if (settings.auto_cust_ind && !account.isEmpty()) {
        customer = customer_percentage(db, account);
        if (!customer.isEmpty())
            changed = true;
    }

    QString discount_percentage =
        !customer.isEmpty() && customer != QLatin1String("0") ? customer : bill.text(QStringLiteral("indpercent"));
    if (discount_percentage.isEmpty())
        discount_percentage = QStringLiteral("0");

    if (bill.number(QStringLiteral("servpercent")) > 0) {
        service_percentage = bill.text(QStringLiteral("servpercent"));
        service_amount = (total / 100 * parse(service_percentage)).in_general_form();
        changed = true;
    }

    // The cover charge as its text reads: a NULL one fails the conversion here.
    const Money cover(parse(bill.text(QStringLiteral("kuv_tut"))));
    if (discount_percentage != QLatin1String("0") || manindyuz >= Money() || manser >= Money() ||
        !service_amount.is_zero() || !cover.is_zero()) {
        discount_amount = (total / 100 * parse(discount_percentage) + manindyuz).in_general_form();
        amount_due = (total - discount_amount + manser + cover + service_amount).in_general_form();
        changed = true;
    }

    // Discount on the lines that take one only; the others are charged in full.
    if (settings.urunind && !discount_amount.is_zero()) {
        const Row discounted = db.first(
            QStringLiteral("SELECT * FROM Q_master_detay_w_n WHERE hall_name = ? AND masa = ?"), {hall, table});
        const Row undiscounted = db.first(
            QStringLiteral("SELECT SUM(total) AS total FROM Q_master_detay_w_y WHERE hall_name = ? AND masa = ?"),
            {hall, table});
        const Money discounted_total = discounted.empty() ? Money() : discounted.money(QStringLiteral("total"));
        const Money undiscounted_total = undiscounted.empty() ? Money() : undiscounted.money(QStringLiteral("total"));
        discount_amount = (discounted_total / 100 * parse(discount_percentage) + manindyuz).in_general_form();
        amount_due = (discounted_total - discount_amount + undiscounted_total + manser + cover + service_amount)
                         .in_general_form();
        if (amount_due.in_whole_cents() < Money())
            return result;
        changed = true;
    }

    if (changed) {
        result.adjusted = true;
        result.servpercent = parse(service_percentage);
        result.subtotal = amount_due;
        result.indtotal = discount_amount;
    }
    return result;
}

namespace {

// Under the table's lock: the update of its row with the totals its lines give (none
// for a table without a row).
QList<Statement> locked_totals_update(Terminal& t, const QString& hall, const QString& table)
{
    const QList<Rows> answers =
        t.db.batch({lock_table_statement(t, hall, table), order_lines_sum_statement(hall, table)});
    if (answers[0].isEmpty())
        return {};
    const BillTotals totals = compute_totals(t, answers[0].first(), order_lines_sum_of(answers[1]), hall, table);
    return table_row_update(hall, table, totals.columns());
}

} // namespace

void recalculate_table_totals(Terminal& t, const QString& hall, const QString& table)
{
    t.db.transaction([&] {
        if (const QList<Statement> update = locked_totals_update(t, hall, table); !update.isEmpty())
            t.db.batch(update);
    });
}

QList<Rows> recalculate_totals(Terminal& t, const QList<Statement>& then_read)
{
    Database& db = t.db;
    const QString hall = t.selection.hall;
    const QString table = t.selection.table;
    // Under the table's lock, so that a line another terminal adds meanwhile is
    // never left out, and in one transaction, so that a lost connection leaves the
    // totals as they were, never half-written. The row the lock reads is the one
    // the totals start from; the main screen's row stays as its caller loaded it.
    // Where statements travel one by one, the reads wait for the commit instead
    // of keeping the table's lock (on the embedded file: every writer) meanwhile.
    const bool read_inside = db.sends_batches_together();
    QList<Rows> read;
    db.transaction([&] {
        QList<Statement> statements = locked_totals_update(t, hall, table);
        const qsizetype writes = statements.size();
        if (read_inside)
            statements.append(then_read);
        read = db.batch(statements).mid(writes);
    });
    if (!read_inside)
        read = db.batch(then_read);
    return read;
}

ColumnValues billing_totals(Terminal& t, const Row& bill, const OrderLinesSum& lines)
{
    try {
        return compute_totals(t, bill, lines, t.selection.hall, t.selection.table).columns();
    } catch (const ConversionError& e) {
        t.log.append(e.message());
        return {};
    }
}

} // namespace quil
