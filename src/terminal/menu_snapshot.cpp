/*
 * Keeps an in-memory copy of the menu, the halls, their printer routes and the users. The copy is
 * read in one batch of nine selects, whose answers keep stores by position, so the order of
 * statements and of keep must stay the same. Every lookup filters the kept rows by scanning them
 * and returns copies. Texts are matched with compare_text, except user codes. The snapshot counts
 * as empty until the first keep.
 */
#include "terminal/menu_snapshot.h"

#include "store/text_collation.h"

namespace quil {

namespace {

bool same(const QString& a, const QString& b) { return compare_text(a, b) == 0; }

// A linear scan that keeps the rows' read order, so each lookup's order is the order of its
// select.
Rows where(const Rows& rows, const QString& column, const QString& value)
{
    Rows found;
    for (const Row& row : rows)
        if (same(row.text(column), value))
            found.append(row);
    return found;
}

} // namespace

QList<Statement> MenuSnapshot::statements()
{
    // Items come only where satis_dur is 'False' or NULL. Routes are sorted by PRNT_PATH
    // descending so printer finds the greatest path first. The first-line rule is the MAX of
    // Q_CONSTANT.
    return {
        {QStringLiteral("SELECT hall_name, GRUP, articel_id, DEPARTMENT FROM Q_Admin_Second ORDER BY articel_id"), {}},
        {QStringLiteral("SELECT KODU, ADI, MALIYET, GRUP, SFIYAT, SIRA, terazi, sfiyat2, sfiyat3, sfiyat4, URUN, "
                        "secenek, bgnsat, fixmenu FROM Q_ITEMS WHERE satis_dur = ? OR satis_dur IS NULL "
                        "ORDER BY SIRA, ADI"),
         {QStringLiteral("False")}},
        {QStringLiteral("SELECT GRUP, CATEGORY, fatura FROM Q_Grups"), {}},
        {QStringLiteral("SELECT * FROM Q_Admin"), {}},
        {QStringLiteral("SELECT hall_name, DEPARTMENT, PRNT_PATH FROM Q_Admin_Details ORDER BY PRNT_PATH DESC"), {}},
        {QStringLiteral("SELECT * FROM Q_ITEMS_ORTAK"), {}},
        {QStringLiteral("SELECT * FROM Q_ITEMS_DETAYX ORDER BY DETAY"), {}},
        {QStringLiteral("SELECT username, pwd, bolum FROM Q_Userkontrol"), {}},
        {QStringLiteral("SELECT MAX(CONSTANT) AS first_line_rule FROM Q_CONSTANT"), {}},
    };
}

void MenuSnapshot::keep(const QList<Rows>& answers, qint64 now_ms)
{
    groups_ = answers[0];
    items_ = answers[1];
    kinds_ = answers[2];
    halls_ = answers[3];
    routes_ = answers[4];
    common_ = answers[5];
    details_ = answers[6];
    users_ = answers[7];
    // An answer with no rows leaves the rule empty.
    first_line_rule_ = answers[8].isEmpty() ? QString() : answers[8].first().text(QStringLiteral("first_line_rule"));
    // Set last; until then read_at_ms_ stays −1 and empty() is true.
    read_at_ms_ = now_ms;
}

Rows MenuSnapshot::groups(const QString& hall) const { return where(groups_, QStringLiteral("hall_name"), hall); }

Rows MenuSnapshot::items(const QString& group) const { return where(items_, QStringLiteral("GRUP"), group); }

std::optional<ItemToAdd> MenuSnapshot::item_to_add(const QString& hall, const QString& group, const QString& name) const
{
    // When several rows share the name with URUN equal to 1, the last one in menu order wins; rows
    // with another URUN are never chosen.
    ItemToAdd added;
    for (const Row& row : items(group))
        if (same(row.text(QStringLiteral("ADI")), name) && row.number(QStringLiteral("URUN")) == 1)
            added.item = row;
    if (added.item.empty())
        return std::nullopt;
    // The department and the category are taken from the last matching row, and stay empty when
    // none matches. table_has_lines is left false here.
    for (const Row& row : groups(hall))
        if (same(row.text(QStringLiteral("GRUP")), group))
            added.department = row.text(QStringLiteral("DEPARTMENT"));
    for (const Row& kind : where(kinds_, QStringLiteral("GRUP"), group)) {
        added.category = kind.text(QStringLiteral("CATEGORY"));
        added.invoice_class = kind.text(QStringLiteral("fatura"));
    }
    const Row settings = this->hall(hall);
    // A hall with no settings row is never a credit hall; otherwise the aqua flag decides.
    added.credit_hall = !settings.empty() && settings.flag(QStringLiteral("aqua"));
    added.first_line_rule = first_line_rule_;
    return added;
}

// The first matching settings row, or an empty Row when the hall has none.
Row MenuSnapshot::hall(const QString& hall) const { return where(halls_, QStringLiteral("hall_name"), hall).value(0); }

QString MenuSnapshot::printer(const QString& hall, const QString& department) const
{
    for (const Row& route : where(routes_, QStringLiteral("hall_name"), hall))
        if (same(route.text(QStringLiteral("DEPARTMENT")), department))
            return route.text(QStringLiteral("PRNT_PATH")); // the greatest first
    return {};
}

// Group options are matched on the ADI column against the group name.
Rows MenuSnapshot::common_options(const QString& group) const { return where(common_, QStringLiteral("ADI"), group); }

Rows MenuSnapshot::item_options(const QString& item_code) const
{
    return where(details_, QStringLiteral("receno"), item_code);
}

std::optional<PromptUser> MenuSnapshot::user(const QString& code, const QString& role) const
{
    // Code and role are compared with plain QString equality, not with compare_text.
    for (const Row& row : users_)
        if (row.text(QStringLiteral("pwd")) == code && row.text(QStringLiteral("bolum")) == role)
            return PromptUser{row.text(QStringLiteral("username")), row.text(QStringLiteral("pwd"))};
    return std::nullopt;
}

} // namespace quil
