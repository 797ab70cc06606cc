#pragma once

#include "core/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace quil {

// The column names of one result set and their positions, found once for all its
// rows. Names are found as written and then without case.
class Columns {
public:
    explicit Columns(const QStringList& names);

    // The position of `column`, -1 when the result has no such column.
    int position(const QString& column) const;
    qsizetype size() const { return names_.size(); }
    const QString& name(qsizetype index) const { return names_[index]; }

private:
    QStringList names_;
    QHash<QString, int> positions_; // each name as given and in lower case
};

// One result row, read by column name (case-insensitively) in the texts the
// terminal works with.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, QVariantList values)
        : columns_(std::move(columns)), values_(std::move(values))
    {
    }

    bool empty() const { return values_.isEmpty(); }
    bool has(const QString& column) const { return columns_ && columns_->position(column) >= 0; }

    // Throws Error when the row has no such column.
    QVariant value(const QString& column) const;
    // Numbers in the general number form, "" for NULL, "1"/"0" for bits.
    QString text(const QString& column) const;
    // NULL reads as 0; a text must hold a number (ConversionError otherwise).
    double number(const QString& column) const;
    // The amount of money a column holds, read as number() reads it.
    Money money(const QString& column) const { return Money(number(column)); }
    // NULL reads as false; 1, "1" and "true" read as true.
    bool flag(const QString& column) const;

    // The columns in result order, for code that walks them all.
    qsizetype size() const { return values_.size(); }
    QString name(qsizetype index) const { return columns_->name(index); }
    const QVariant& at(qsizetype index) const { return values_[index]; }

private:
    std::shared_ptr<const Columns> columns_;
    QVariantList values_;
};

using Rows = QList<Row>;

// Text of a single value as Row::text gives it.
QString value_text(const QVariant& value);

} // namespace quil
