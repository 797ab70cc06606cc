#pragma once

#include <QString>

namespace quil {

class Terminal;

// Takes orders into the station's order book at `book_path` while the server is out
// of reach, where quil.conf asks for it ([outage] orders; on by default for a database
// server) and the server's database has the table of written actions. Returns why it
// does not (empty when it does, or when it is off); the reason is in the error log too.
QString enable_outage_orders(Terminal& t, const QString& book_path);

} // namespace quil
