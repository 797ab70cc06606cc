#include "orders/item_options.h"

#include "core/numbers.h"
#include "terminal/terminal.h"

namespace quil {

void ItemOptions::open(const QString& group, const QString& item_code)
{
    t_.options.text.clear();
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
    t_.options.extra_price = QStringLiteral("0");
}

void ItemOptions::close()
{
    common_.clear();
    details_.clear();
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
    t_.options.flag = t_.options.text;
    t_.options.text += QStringLiteral(" - ") + text + QStringLiteral(" - ");
    if (!price.isEmpty())
        t_.options.extra_price = num::general(num::parse(price) + num::parse(t_.options.extra_price));
}

bool ItemOptions::type_text(const QString& text)
{
    if (text.size() > kTypingLimit && text.size() > t_.options.text.size())
        return false;
    t_.options.text = text;
    return true;
}

void ItemOptions::clear()
{
    t_.options.text.clear();
    t_.options.extra_price = QStringLiteral("0");
}

void ItemOptions::take() { t_.options.flag = t_.options.text; }

} // namespace quil
