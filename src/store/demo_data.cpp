#include "store/demo_data.h"

#include "store/database.h"

namespace quil {

void fill_demo_data(Database& db, const QString& printer_folder)
{
    Q_UNUSED(db);
    Q_UNUSED(printer_folder);
}

} // namespace quil
