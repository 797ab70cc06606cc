#include "terminal/hall_settings.h"

#include "terminal/terminal.h"

namespace quil {

HallSettings HallSettings::load(Terminal& t) { return load(t, t.f.pos_ed); }

HallSettings HallSettings::load(Terminal& t, const QString& hall)
{
    return HallSettings(t.db.first(QStringLiteral("SELECT * FROM Q_Admin WHERE hall_name = ?"), {hall}));
}

} // namespace quil
