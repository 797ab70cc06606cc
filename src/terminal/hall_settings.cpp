#include "terminal/hall_settings.h"

#include "terminal/terminal.h"

namespace quil {

HallSettings HallSettings::load(Terminal& t) { return load(t, t.f.pos_ed); }

HallSettings HallSettings::load(Terminal& t, const QString& hall)
{
    const auto read = [&] { return t.db.first(QStringLiteral("SELECT * FROM Q_Admin WHERE hall_name = ?"), {hall}); };
    if (t.touch.depth == 0)
        return HallSettings(read());
    auto found = t.touch.halls.find(hall);
    if (found == t.touch.halls.end())
        found = t.touch.halls.insert(hall, read());
    return HallSettings(*found);
}

} // namespace quil
