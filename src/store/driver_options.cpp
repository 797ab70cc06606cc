#include "store/driver_options.h"

#include "store/database.h"

#include <QStringList>
#include <algorithm>

namespace quil {

namespace {

struct DriverOption {
    QString key;
    QString value;
};

QList<DriverOption> options_for(const ConnectionParameters& parameters)
{
    switch (parameters.backend) {
    case Backend::Postgres:
        // TCP keepalive finds a peer that went away while the connection was idle.
        return {{QStringLiteral("Protocol"), QStringLiteral("7.4-1")},
                {QStringLiteral("KeepaliveTime"), QStringLiteral("10")},
                {QStringLiteral("KeepaliveInterval"), QStringLiteral("2")}};
    case Backend::SqlServer:
        // A query timeout of 0 or less sets no limit, as FreeTDS's Timeout=0 does.
        return {{QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")},
                {QStringLiteral("Timeout"), QString::number(std::max(0, parameters.query_timeout_seconds))}};
    case Backend::Sqlite:
        break;
    }
    return {};
}

bool sets(const QString& connection, const QString& key)
{
    for (const QString& part : connection.split(';', Qt::SkipEmptyParts))
        if (part.section('=', 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString with_driver_options(const ConnectionParameters& parameters)
{
    const QString& connection = parameters.odbc_connection_string;
    QString result = connection;
    for (const DriverOption& option : options_for(parameters)) {
        if (sets(connection, option.key))
            continue;
        if (!result.isEmpty() && !result.endsWith(';'))
            result += ';';
        result += option.key + '=' + option.value + ';';
    }
    // The driver reads the last value up to the length Qt passes, which counts the
    // string's terminating NUL: a closing separator keeps the NUL out of that value.
    if (!result.isEmpty() && !result.endsWith(';'))
        result += ';';
    return result;
}

} // namespace quil
