/*
 * Finds the customer row whose HESADI equals a name exactly. The query may return several loosely
 * matching rows, and customer_named_in keeps only the first exact match, or else an empty row.
 */
#include "totals/customer_lookup.h"

#include "store/database.h"

namespace quil {

Statement customer_named_statement(const QString& name)
{
    return {QStringLiteral("SELECT * FROM Q_Customer WHERE HESADI = ?"), {name}};
}

Row customer_named_in(const Rows& answer, const QString& name)
{
    for (const Row& customer : answer)
        if (customer.text(QStringLiteral("HESADI")) == name)
            return customer;
    return {};
}

Row customer_named(Database& db, const QString& name)
{
    const Statement read = customer_named_statement(name);
    return customer_named_in(db.select(read.sql, read.params), name);
}

} // namespace quil
