#pragma once

#include <QString>

namespace quil {

struct ConnectionParameters;

// The ODBC connection string with the driver options every program uses, for every
// option the string does not set itself, and a closing separator:
//   PostgreSQL (psqlODBC): Protocol=7.4-1 (an error rolls back the whole transaction,
//   which the terminal does anyway, so no savepoint is set around each statement) and
//   TCP keepalive (KeepaliveTime=10, KeepaliveInterval=2).
//   SQL Server (FreeTDS): ClientCharset=UTF-8 (texts convert alike in any locale) and
//   Timeout= the query timeout (FreeTDS's statement time limit; the login's time limit
//   is the connection attribute SQL_ATTR_LOGIN_TIMEOUT, which has no keyword in FreeTDS).
QString with_driver_options(const ConnectionParameters& parameters);

} // namespace quil
