/*
 * Maps a hall's Q_Admin row to HallSettings through one table of column names and members, which
 * also builds the SELECT. Loading takes the row from the offline menu when offline and straight
 * from the database outside a touch. Inside a touch it comes from t.touch.halls, which keeps the
 * first read of each hall. unread_hall_settings and keep_hall_settings let a batch fill that cache
 * alongside its other reads.
 */
#include "terminal/hall_settings.h"

#include "terminal/terminal.h"

#include <QStringList>
#include <type_traits>

namespace quil {

namespace {

// Adding an entry here adds the column to both the parse and the SELECT; the member's type decides
// how the column is read.
const HallColumn kHallColumns[] = {
    {"view_table", &HallSettings::view_table},
    {"auto_print", &HallSettings::auto_print},
    {"ask_disc", &HallSettings::ask_disc},
    {"ask_mrs", &HallSettings::ask_mrs},
    {"ask_bill_trnsfer", &HallSettings::ask_bill_trnsfer},
    {"ask_waiter_pwd", &HallSettings::ask_waiter_pwd},
    {"auto_cust_ind", &HallSettings::auto_cust_ind},
    {"DVZ", &HallSettings::DVZ},
    {"kuversor", &HallSettings::kuversor},
    {"cariadres", &HallSettings::cariadres},
    {"adisyonyaz", &HallSettings::adisyonyaz},
    {"masaac", &HallSettings::masaac},
    {"urunind", &HallSettings::urunind},
    {"hesapkapanis", &HallSettings::hesapkapanis},
    {"servisac", &HallSettings::servisac},
    {"malifis", &HallSettings::malifis},
    {"onodeme", &HallSettings::onodeme},
    {"aqua", &HallSettings::aqua},
    {"quilhesapkapat", &HallSettings::quilhesapkapat},
    {"sure", &HallSettings::sure},
    {"kuverfiyat", &HallSettings::kuverfiyat},
    {"serviskota", &HallSettings::serviskota},
    {"caption1", &HallSettings::caption1},
    {"caption2", &HallSettings::caption2},
    {"caption3", &HallSettings::caption3},
    {"which_port", &HallSettings::which_port},
    {"which_portad", &HallSettings::which_portad},
    {"which_prnt", &HallSettings::which_prnt},
    {"RNK", &HallSettings::RNK},
    {"add_service_percent", &HallSettings::add_service_percent},
};

HallSettings read_settings(const Row& row)
{
    HallSettings settings;
    if (row.empty())
        return settings;
    for (const HallColumn& column : kHallColumns) {
        const QString name = QLatin1String(column.name);
        std::visit(
            [&](auto member) {
                auto& value = settings.*member;
                using Value = std::remove_reference_t<decltype(value)>;
                // The if constexpr branches pick the Row accessor from the member type at compile
                // time; QString members fall through to the last branch and are read as text.
                if constexpr (std::is_same_v<Value, bool>)
                    value = row.flag(name);
                else if constexpr (std::is_same_v<Value, double>)
                    value = row.number(name);
                else if constexpr (std::is_same_v<Value, Money>)
                    value = row.money(name);
                else
                    value = row.text(name);
            },
            column.member);
    }
    return settings;
}

// Only the columns the settings hold: the hall's row is read on most touches, and
// every further column is described and fetched by the driver on every read.
Statement read_statement(const QString& hall)
{
    // Built once on first use, since the column list never changes.
    static const QString sql = [] {
        QStringList names;
        for (const HallColumn& column : kHallColumns)
            names.append(QLatin1String(column.name));
        return QStringLiteral("SELECT %1 FROM Q_Admin WHERE hall_name = ?").arg(names.join(QStringLiteral(", ")));
    }();
    return {sql, {hall}};
}

} // namespace

std::span<const HallColumn> hall_columns() { return kHallColumns; }

QList<Statement> unread_hall_settings(const Terminal& t, const QString& hall)
{
    // The check uses contains, so a hall cached as an empty Row (no Q_Admin row) is not asked for
    // again.
    if (t.touch.depth == 0 || t.touch.halls.contains(hall))
        return {};
    return {read_statement(hall)};
}

void keep_hall_settings(Terminal& t, const QString& hall, const Rows& answer)
{
    // An empty answer is kept as an empty Row, so a hall without a row is read once per touch and
    // then reads as defaults.
    if (t.touch.depth > 0)
        t.touch.halls.insert(hall, answer.isEmpty() ? Row() : answer.first());
}

HallSettings HallSettings::load(Terminal& t) { return load(t, t.selection.hall); }

HallSettings HallSettings::load(Terminal& t, const QString& hall)
{
    // Offline, the touch cache is bypassed and the hall comes from the menu's copy.
    if (t.offline())
        return read_settings(t.menu.hall(hall));
    const auto read = [&] {
        const Statement statement = read_statement(hall);
        return t.db.first(statement.sql, statement.params);
    };
    if (t.touch.depth == 0)
        return read_settings(read());
    auto found = t.touch.halls.find(hall);
    // insert returns an iterator to the new entry, so both paths dereference the one kept row.
    if (found == t.touch.halls.end())
        found = t.touch.halls.insert(hall, read());
    return read_settings(*found);
}

} // namespace quil
