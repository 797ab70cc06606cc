#include "store/driver_options.h"

#include "store/database.h"

#include <QStringList>

namespace quil {

namespace {

struct DriverOption {
    QString key;
    QString value;
};

QList<DriverOption> options_for(Backend backend)
{
    if (backend == Backend::Postgres)
        return {{QStringLiteral("Protocol"), QStringLiteral("7.4-1")}};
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

QString with_driver_options(const QString& connection, Backend backend)
{
    QString result = connection;
    for (const DriverOption& option : options_for(backend)) {
        if (sets(connection, option.key))
            continue;
        if (!result.isEmpty() && !result.endsWith(';'))
            result += ';';
        result += option.key + '=' + option.value + ';';
    }
    return result;
}

} // namespace quil
