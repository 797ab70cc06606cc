#pragma once

#include <QString>

namespace quil {

// Exit statuses of quil-db check (2 is a wrong command line, as for every program).
constexpr int kCheckPassed = 0;
constexpr int kCheckFoundProblems = 1;
constexpr int kCheckCannotConnect = 3;

// Whether quil-db check also runs the write test (write_test.h) after its checks.
enum class WriteTest {
    Skip,
    Run,
};

// quil-db check: judges quil.conf and POS.INI (of `working_directory`) as the
// terminal's start does, connects as the terminal does, and prints one line per
// thing that would stop the terminal or that the shared database lacks for it,
// then "N problem(s)". Writes nothing to the database. Returns the exit status.
int check_database(const QString& working_directory, WriteTest write_test);

} // namespace quil
