/*
 * Rewrites a statement so that each null parameter appears as the literal NULL in its text while
 * the other values stay bound, in their order; a statement with no null value comes back as it was
 * given.
 */
#include "store/null_parameters.h"

namespace quil {

bool is_null_parameter(const QVariant& value)
{
    // An invalid variant counts as null, and so does any variant that reports isNull, unless its
    // type is QString: a QString value is never null here.
    return !value.isValid() || (value.isNull() && value.metaType().id() != QMetaType::QString);
}

NullsInText with_nulls_in_text(const QString& sql, const QVariantList& params)
{
    // A first pass looks for any null value, so the usual case returns the text and values without
    // building a new text.
    bool any = false;
    for (const QVariant& value : params)
        any = any || is_null_parameter(value);
    if (!any)
        return {sql, params};
    NullsInText result;
    result.sql.reserve(sql.size() + 16);
    qsizetype next = 0;
    QChar closing; // the quote or bracket that ends the part being read, if any
    for (const QChar c : sql) {
        // Inside a quoted part only its closing character matters; a doubled quote as in 'it''s'
        // closes and at once reopens the text, so a "?" after it stays inside.
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
        } else if (c == '\'' || c == '"') {
            closing = c;
        } else if (c == '[') {
            closing = ']';
        } else if (c == '?' && next < params.size()) {
            const QVariant& value = params[next++];
            if (is_null_parameter(value)) {
                result.sql += QStringLiteral("NULL");
                continue;
            }
            result.params.append(value);
        }
        result.sql += c;
    }
    return result;
}

} // namespace quil
