#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// The fake SQL Server of tests/tds/fake_tds_server.py, run for one test: it records
// every request the real ODBC stack (unixODBC, FreeTDS) sends, and answers
// by the rules given (see the fixture's own description for their form).
class FakeSqlServer {
public:
    enum class Strictness {
        Lenient, // lets a COMMIT or ROLLBACK with no transaction open pass
        Strict,  // refuses it, as a real server does (errors 3902, 3903)
    };
    explicit FakeSqlServer(const QJsonArray& rules = {}, Strictness strictness = Strictness::Lenient);
    ~FakeSqlServer();
    FakeSqlServer(const FakeSqlServer&) = delete;
    FakeSqlServer& operator=(const FakeSqlServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // The rules apply to the statements that arrive after this call.
    void set_rules(const QJsonArray& rules);
    // A connection string as an installer writes one for a program's --odbc, without the password.
    QString connection_string() const;
    // Every request recorded so far, in order; `kind` picks one kind ("login", "rpc", ...).
    QList<QJsonObject> records(const QString& kind = {}) const;
    // The statement texts run (batches and RPC calls that run one), in order.
    QStringList statements() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// A rule answering statements that match `pattern` with an error token.
QJsonObject error_rule(const QString& pattern, int number, int state, int severity, const QString& message,
                       int times = -1);
// A rule answering statements that match `pattern` with one result set.
QJsonObject rows_rule(const QString& pattern, const QJsonArray& columns, const QList<QJsonArray>& rows);

// Runs a program of the build with `args` to its end (at most `limit_ms`); the
// password goes in QUIL_DB_PASSWORD, as installers give it. Returns its exit status,
// -1 when it crashed or ran past its limit.
int run_program(const QString& name, const QStringList& args, int limit_ms = 30000,
                const QProcessEnvironment& extra = {});

// What a program printed, and its exit status as run_program gives it.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};
// run_program in `directory`, its output kept instead of shown.
ProgramRun run_program_in(const QString& directory, const QString& name, const QStringList& args,
                          const QProcessEnvironment& extra = {}, int limit_ms = 30000);
