/*
 * Builds a grid model for the selected hall straight from the database, with one query per table
 * for its waiting kitchen lines and, when the hall's sure is set, one for its last order time. The
 * column count comes from the station's sat, and the row count from the hall's table count; tables
 * fill the cells row by row in sira order. Each cell's colour is decided in a fixed order: the
 * table's own RNK, then an occupied table's open or printed colour, then the waiting colour, then
 * the hall's overtime colour. Each later colour replaces the earlier ones.
 */
#pragma once

#include "core/error.h"
#include "core/numbers.h"
#include "tables/grid.h"
#include "tables/time_of_day.h"
#include "terminal/terminal.h"

#include <cmath>
#include <optional>

namespace quil::test {

// The table grid built the long way, as a reference: the hall's count and table
// list, then for every table its own kitchen-queue statement and, where overtime
// is on, its own last-order statement.
inline GridModel per_table_grid(Terminal& t)
{
    // Turns stored text into a colour: non-numeric or negative text gives none, and any other
    // value keeps only its low 24 bits.
    auto colour = [](const QString& text) -> std::optional<int> {
        try {
            const int value = num::parse_int(text);
            return value >= 0 ? std::optional<int>(value & 0xFFFFFF) : std::nullopt;
        } catch (const ConversionError&) {
            return std::nullopt;
        }
    };
    const Row hall = t.db.first("SELECT * FROM Q_Admin WHERE hall_name = ?", {t.selection.hall});
    auto hall_text = [&](const char* column) { return hall.empty() ? QString() : hall.text(column); };
    // parse_int throws on a value such as "6 ", and the error leaves this function.
    const int columns = num::parse_int(t.station.sat);
    // COUNT also counts a table "0" row, which the list below leaves out, and the row count
    // follows this count. With 7 tables and 6 columns, ceil(7 / 6) gives 2 rows.
    const double count =
        t.db.first("SELECT COUNT(Masa) AS n FROM Q_master_table WHERE hall_name = ?", {t.selection.hall}).number("n");
    const Rows tables = t.db.select("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa <> ? ORDER BY sira",
                                    {t.selection.hall, "0"});
    GridModel grid;
    grid.columns = columns;
    grid.rows = int(std::ceil(count / columns));
    // The product of columns and rows is computed in qsizetype.
    grid.cells.resize(qsizetype(grid.columns) * grid.rows);
    const QString sure = hall_text("sure");
    const QTime now = t.clock.now().time();
    int c = 0;
    int r = 0;
    for (const Row& table : tables) {
        GridCell& cell = grid.at(c, r);
        // An RNK of "0" means the table has no colour of its own.
        if (table.text("RNK") != "0")
            if (auto own = colour(table.text("RNK")))
                cell.colour = *own;
        // The number gets five spaces of padding, so "1" becomes "1     ".
        const QString number = table.text("Masa") + "     ";
        if (table.text("waiter").isEmpty()) {
            cell.text = number;
            // A free table shows only its number; small_number is set when it has a masaadi.
            cell.small_number = !table.text("masaadi").isEmpty();
        } else {
            const QString account = table.text("HESADI");
            // Where the hall's view_table flag is on, an occupied table shows its account name
            // instead of the waiter, unless the account is empty or "Günlük Müsteri". Either name
            // is cut to 9 characters.
            const bool by_account = hall.flag("view_table") && !account.isEmpty() && account != "Günlük Müsteri";
            cell.text = number + "\r" + (by_account ? account : table.text("waiter")).left(9) + "\r" +
                        num::money(table.number("subtotal"));
            // An occupied table's printed or open colour replaces any RNK colour of its own.
            cell.colour = table.flag("adisyaz") ? kPrintedColour : kOpenColour;
        }
        // Any waiting line for this table, matched by number and hall, turns the cell to the
        // waiting colour.
        if (!t.db.select("SELECT ReceteKodu, adet, QT_ID FROM Q_master_delete WHERE masa = ? AND hall_name = ?",
                         {table.text("Masa"), table.text("hall_name")})
                 .isEmpty())
            cell.colour = kWaitingColour;
        // Overtime is checked only when the hall's sure is neither empty nor "0". It also needs a
        // readable last order time and a valid RNK colour for the hall.
        if (!sure.isEmpty() && sure != "0") {
            const Row last = t.db.first("SELECT * FROM Q_table_time WHERE hall_name = ? AND masa = ?",
                                        {t.selection.hall, table.text("Masa")});
            const auto then = last.empty() ? std::nullopt : seconds_of_day(last.text("sonsip"));
            const auto overtime = colour(hall_text("RNK"));
            // The elapsed time, in minutes, must exceed sure. For example, with sure 30 a
            // 31-minute gap since sonsip recolours the cell, and this colour is applied last.
            if (then && overtime &&
                elapsed_seconds(*then, now.hour() * 3600 + now.minute() * 60 + now.second()) / 60 > hall.number("sure"))
                cell.colour = *overtime;
        }
        // Moves one column right, wrapping to the next row after the last column.
        if (++c == columns) {
            c = 0;
            ++r;
        }
    }
    return grid;
}

} // namespace quil::test
