#include "totals/customer_lookup.h"

#include "store/database.h"

namespace quil {

Row customer_named(Database& db, const QString& name)
{
    for (const Row& customer : db.select(QStringLiteral("SELECT * FROM Q_Customer WHERE HESADI = ?"), {name}))
        if (customer.text(QStringLiteral("HESADI")) == name)
            return customer;
    return {};
}

} // namespace quil
