#pragma once

#include "store/driver.h"

namespace quil {

enum class Backend;

// What a failed statement means for the action and for its connection.
enum class FailureKind {
    Plain,          // the statement was refused; the connection goes on
    ConnectionLost, // the connection is gone
    TimedOut,       // the statement ran out of its time limit
    Deadlocked,     // the server chose the transaction as a deadlock's victim and rolled it back
    StateUnknown,   // the connection's transaction is not what the store holds it to be
};

// The server chose the transaction as a deadlock's victim and rolled it back.
class Deadlocked : public Error {
public:
    using Error::Error;
};

// The lost connection's error: "The database server is out of reach", and why
// when `why` says it.
ConnectionLost out_of_reach(const QString& why = {});

// Reads the diagnostics of a failed engine call on `backend`.
FailureKind classify_failure(Backend backend, const Diagnostics& diagnostics);

} // namespace quil
