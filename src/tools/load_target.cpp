#include "tools/load_target.h"

#include "core/error.h"

#include <QRegularExpression>
#include <QStringList>

namespace quil {

namespace {

const QString kMarkTable = QStringLiteral("quil_load_database");

// Rows of a table; a table that is not there holds none.
qint64 rows_of(Database& db, const QString& table)
{
    try {
        return static_cast<qint64>(db.first(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).number("n"));
    } catch (const Error&) {
        return 0;
    }
}

bool has_mark(Database& db)
{
    try {
        db.select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + kMarkTable);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

QString refusal_to_load(Database& db)
{
    if (has_mark(db))
        return {};
    // Closed bills, open bills' lines and the cash desk's lines: the tables the load writes.
    struct Held {
        const char* table;
        const char* what;
    };
    QStringList held;
    for (const Held& h : {Held{"Q_adisyon", "bill numbers"}, Held{"Q_master_detay", "order lines"},
                          Held{"Q_kasa_detay", "cash desk lines"}}) {
        if (const qint64 n = rows_of(db, QString::fromLatin1(h.table)); n > 0)
            held.append(QStringLiteral("%1 %2 (%3)").arg(n).arg(QLatin1String(h.what), QLatin1String(h.table)));
    }
    if (held.isEmpty())
        return {};
    return QStringLiteral("the database holds bills (%1) and was not created by quil-load: it writes made-up "
                          "orders only into a database of its own (--create on a new file or an empty database)")
        .arg(held.join(QStringLiteral(", ")));
}

QString password_keyword(const QString& odbc_connection_string)
{
    // ODBC's PWD, and the PASSWORD and PASSWD that drivers (psqlODBC among them) take too.
    static const QRegularExpression kKeyword(QStringLiteral("(?:^|;)\\s*(PWD|PASSWORD|PASSWD)\\s*="),
                                             QRegularExpression::CaseInsensitiveOption);
    return kKeyword.match(odbc_connection_string).captured(1);
}

void mark_as_load_database(Database& db)
{
    if (!has_mark(db))
        db.exec(QStringLiteral("CREATE TABLE %1 (created_by VARCHAR(20))").arg(kMarkTable));
}

} // namespace quil
