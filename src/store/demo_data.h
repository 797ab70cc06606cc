#pragma once

namespace quil {

class Database;

// A believable restaurant: two halls with tables (a few of them open), a take-away
// point, a menu in three kitchen departments, options, recipes, staff codes, payment
// types and customers. Printers are stored as the names MUTFAK, BAR, IZGARA, KASA and
// FIS, which the station's quil.conf maps to printer paths.
void fill_demo_data(Database& db);

} // namespace quil
