#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace quil {

// One result row, read by column name (case-insensitively) in the texts the
// terminal works with.
class Row {
public:
    Row() = default;
    explicit Row(QSqlRecord record) : record_(std::move(record)) {}

    bool empty() const { return record_.isEmpty(); }
    bool has(const QString& column) const { return record_.indexOf(column) >= 0; }

    // Throws Error when the row has no such column.
    QVariant value(const QString& column) const;
    // Numbers in the general number form, "" for NULL, "1"/"0" for bits.
    QString text(const QString& column) const;
    // NULL reads as 0; a text must hold a number (ConversionError otherwise).
    double number(const QString& column) const;
    // NULL reads as false; 1, "1" and "true" read as true.
    bool flag(const QString& column) const;

    const QSqlRecord& record() const { return record_; }

private:
    QSqlRecord record_;
};

using Rows = QList<Row>;

// Text of a single value as Row::text gives it.
QString value_text(const QVariant& value);

} // namespace quil
