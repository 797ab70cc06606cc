#pragma once

#include <QString>

namespace quil {

class Database;

// A believable restaurant: two halls with tables, a menu in three kitchen departments
// printing to files under `printer_folder`, staff codes, payment types and customers.
void fill_demo_data(Database& db, const QString& printer_folder);

} // namespace quil
