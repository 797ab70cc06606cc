/*
 * Builds the list of number-key edge cases that settings tests run through, and gives each case
 * three texts: the quil.conf lines that set it, the shown form of that line, and the expected
 * refusal message.
 */
#include "settings_edges.h"

namespace quil::test {

// The group and key are filled in one arg call and the number in a second, so value always lands
// in %3.
QByteArray SettingsEdge::conf() const { return QStringLiteral("[%1]\n%2=%3\n").arg(group, key).arg(value).toUtf8(); }

QString SettingsEdge::shown() const { return QStringLiteral("[%1] %2=%3").arg(group, key).arg(value); }

QString SettingsEdge::refusal() const
{
    return shown() +
           QStringLiteral(" is not valid; accepted values: whole numbers from %1 to %2").arg(lowest).arg(highest);
}

QList<SettingsEdge> settings_edges()
{
    const struct {
        const char* group;
        const char* key;
        int lowest;
        int highest;
        int Settings::*setting;
    } keys[] = {
        {"connection", "port", 1, 65535, &Settings::port},
        {"connection", "login_timeout", 0, 600, &Settings::login_timeout},
        {"connection", "query_timeout", 0, 3600, &Settings::query_timeout},
        {"printing", "timeout", 1, 600, &Settings::printer_timeout},
    };
    QList<SettingsEdge> edges;
    // Each key yields four edges in this order: lowest - 1 (refused), lowest, highest and highest
    // + 1 (refused). For example, port gives 0, 1, 65535 and 65536, so the four keys give sixteen
    // edges.
    for (const auto& k : keys)
        for (const auto& [value, accepted] :
             {std::pair{k.lowest - 1, false}, {k.lowest, true}, {k.highest, true}, {k.highest + 1, false}})
            edges.append({k.group, k.key, value, accepted, k.lowest, k.highest, k.setting});
    return edges;
}

} // namespace quil::test
