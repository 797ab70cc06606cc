/*
 * enable_outage_orders decides whether orders may be taken into a local order book while the
 * server is out of reach. It checks that the actions table can be queried, sets how one table's
 * totals are recalculated, and starts the book.
 */
#include "orders/outage_orders.h"

#include "core/error.h"
#include "store/schema.h"
#include "terminal/terminal.h"
#include "totals/bill_totals.h"

namespace quil {

QString enable_outage_orders(Terminal& t, const QString& book_path)
{
    // With no setting, outage orders are on for any backend except SQLite.
    if (!t.settings.outage_orders.value_or(t.db.backend() != Backend::Sqlite))
        return {};
    QString refused;
    try {
        // Without it an order written twice could not be told apart.
        t.db.first(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE action_id = ?").arg(kOutageActionsTable),
                   {QString()});
        t.recalculate_table = [](Terminal& terminal, const TableKey& table) {
            recalculate_table_totals(terminal, table.hall, table.table);
        };
        t.start_outage_orders(std::make_unique<OrderBook>(book_path));
        return {};
    } catch (const ConnectionLost&) {
        throw;
    } catch (const Error& e) {
        refused = QStringLiteral("Orders are not taken while the server is out of reach: %1 (quil-db check names "
                                 "what is missing)")
                      .arg(e.message());
    }
    t.log.append(refused);
    return refused;
}

} // namespace quil
