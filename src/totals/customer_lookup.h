#pragma once

#include "store/row.h"

namespace quil {

class Database;
struct Statement;

// The customer account whose name is exactly `name`, or an empty row. The server
// compares names without case and trailing blanks; the account a table refers to
// is the one spelt exactly as the table holds it.
Row customer_named(Database& db, const QString& name);
// Its read, for a batch, and the account its answer holds.
Statement customer_named_statement(const QString& name);
Row customer_named_in(const Rows& answer, const QString& name);

} // namespace quil
