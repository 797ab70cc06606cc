#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quil {

// The plans of the statements that travel in batches, kept on the server by name.
//
// psqlODBC sends a request of several statements as one text with the values
// written in, which the server parses and plans anew every time; a statement alone
// reuses its prepared plan. So each statement of a batch is prepared once per
// connection (PREPARE name AS ..., in the request that first runs it) and then run
// by name (EXECUTE name(values)): the server plans it once and the request is
// shorter. Statements that PREPARE cannot take (LOCK TABLE, SET) go as they are.
class BatchPlans {
public:
    struct Request {
        QString sql;
        // Per statement: its PREPARE's result comes before its own.
        QList<bool> prepared_first;
        bool prepares() const { return prepared_first.contains(true); }
    };
    // The request that runs `statements` (texts with `?` markers, whose values
    // follow in turn) in their order.
    Request request(const QStringList& statements);
    // The last request ran (`succeeded`) or failed. A failed request's PREPAREs
    // may have run before the failure: their statements are prepared again under
    // new names, never under a name the server may hold.
    void ran(bool succeeded);
    // A new connection: the server holds no plans of this one's.
    void clear();

private:
    QHash<QString, QString> names_; // statement text -> its plan's name
    QStringList preparing_;         // the last request's newly named statements
    int named_ = 0;
};

} // namespace quil
