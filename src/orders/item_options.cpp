/*
 * Keeps the options screen's state between open and close: open loads the group's common options
 * and the item's details from the terminal's menu while offline, or from the database in one
 * batch, each pick appends to the text and the extra price, and answer hands both back as the next
 * line's options.
 */
#include "orders/item_options.h"

#include "core/numbers.h"
#include "terminal/terminal.h"

namespace quil {

void ItemOptions::open(const QString& group, const QString& item_code, const LineOptions& next_line)
{
    text_.clear();
    text_taken_ = next_line.text.has_value();
    if (t_.offline()) {
        common_ = t_.menu.common_options(group);
        details_ = t_.menu.item_options(item_code);
    } else {
        const QList<Rows> answers = t_.db.batch(
            {{QStringLiteral("SELECT * FROM Q_ITEMS_ORTAK WHERE ADI = ?"), {group}},
             {QStringLiteral("SELECT * FROM Q_ITEMS_DETAYX WHERE receno = ? ORDER BY DETAY"), {item_code}}});
        common_ = answers[0];
        details_ = answers[1];
    }
    extra_price_ = Money();
}

void ItemOptions::close()
{
    common_.clear();
    details_.clear();
}

LineOptions ItemOptions::answer() const
{
    return {text_taken_ ? std::optional<QString>(text_) : std::nullopt, extra_price_};
}

void ItemOptions::pick_common(int index)
{
    if (index >= 0 && index < common_.size())
        pick(common_[index].text(QStringLiteral("OZELLIK")), common_[index].text(QStringLiteral("FIYAT")));
}

void ItemOptions::pick_detail(int index)
{
    if (index >= 0 && index < details_.size())
        pick(details_[index].text(QStringLiteral("DETAY")), details_[index].text(QStringLiteral("FIYAT")));
}

void ItemOptions::pick(const QString& text, const QString& price)
{
    // The mark is taken from the text before the pick: a memo of "0" followed by a pick of "Acı"
    // becomes "0 - Acı - " yet stays untaken until take runs.
    take_as_mark(text_); // the text held before the pick
    text_ += QStringLiteral(" - ") + text + QStringLiteral(" - ");
    // A blank FIYAT adds nothing; a FIYAT of 2.5 on an extra price of 3 gives 5.5.
    if (!price.isEmpty())
        extra_price_ = (Money(num::parse(price)) + extra_price_).in_general_form();
}

bool ItemOptions::type_text(const QString& text)
{
    // A text over the limit is refused only when it is longer than the memo, so a memo lengthened
    // by picks can still be shortened.
    if (text.size() > kTypingLimit && text.size() > text_.size())
        return false;
    text_ = text;
    return true;
}

void ItemOptions::clear()
{
    text_.clear();
    extra_price_ = Money();
}

void ItemOptions::take() { take_as_mark(text_); }

} // namespace quil
