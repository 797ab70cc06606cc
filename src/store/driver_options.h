#pragma once

#include <QString>

namespace quil {

enum class Backend;

// The ODBC connection string with the driver options that make each statement one
// round trip, for every option the string does not set itself:
//   PostgreSQL (psqlODBC): Protocol=7.4-1 (an error rolls back the whole transaction,
//   which the terminal does anyway, so no savepoint is set around each statement).
QString with_driver_options(const QString& connection, Backend backend);

} // namespace quil
