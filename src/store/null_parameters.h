#pragma once

#include <QString>
#include <QVariantList>

namespace quil {

// A statement with its null parameters written into the text as NULL and the other
// values still bound, in order. The SQL Server driver sends a NULL it is given as
// VARBINARY, whatever its type, and the server refuses VARBINARY into a number or
// date column; a NULL in the text takes the column's type.
struct NullsInText {
    QString sql;
    QVariantList params;
};

// Whether a value goes as NULL (an empty text is a value: '').
bool is_null_parameter(const QVariant& value);

// "?" inside quoted texts and bracketed names is no parameter.
NullsInText with_nulls_in_text(const QString& sql, const QVariantList& params);

} // namespace quil
