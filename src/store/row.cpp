/*
 * Finds columns by name and reads one result row's values as the terminal's text, number or truth.
 * Columns maps each name, and its lower-case form, to a position; Row pairs a shared Columns with
 * its values. A lookup tries the exact name and then its lower case, and an unknown name throws
 * Error.
 */
#include "store/row.h"

#include "core/error.h"
#include "core/numbers.h"

#include <QDateTime>

namespace quil {

Columns::Columns(const QStringList& names) : names_(names)
{
    // The first of two columns of one name is the one found, as in a record.
    const auto add = [this](const QString& name, int position) {
        if (!positions_.contains(name))
            positions_.insert(name, position);
    };
    for (int i = 0; i < names_.size(); ++i) {
        add(names_[i], i);
        // Each name is also stored in lower case, so "PRICE" finds "Price"; names (Id, ID) map Id
        // and id to 0 and ID to 1.
        add(names_[i].toLower(), i);
    }
}

int Columns::position(const QString& column) const
{
    auto found = positions_.constFind(column);
    // An exact match first, then the lower-cased name.
    if (found == positions_.constEnd())
        found = positions_.constFind(column.toLower());
    return found == positions_.constEnd() ? -1 : *found;
}

QVariant Row::value(const QString& column) const
{
    // A Row without Columns finds no column and throws like an unknown name.
    const int index = columns_ ? columns_->position(column) : -1;
    if (index < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(column));
    return values_[index];
}

QString value_text(const QVariant& value)
{
    // A null of any type gives an empty text.
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return num::general(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        // A time of exactly midnight shows as the date alone.
        return stamp.time() == QTime(0, 0) ? stamp.toString(QStringLiteral("dd.MM.yyyy"))
                                           : stamp.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return value.toString();
    }
}

QString Row::text(const QString& column) const { return value_text(value(column)); }

double Row::number(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return num::parse(v.toString());
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v.toDouble();
    }
}

bool Row::flag(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return false;
    // A text is true only as "1" or "true" in any case after trimming, so "yes" or "2" are false;
    // any other type is true when its value as a double is not 0.
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toDouble() != 0;
}

} // namespace quil
