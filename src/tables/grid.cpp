#include "tables/grid.h"

#include "core/error.h"
#include "core/numbers.h"
#include "tables/time_of_day.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

#include <optional>

namespace quil {

namespace {

const QString kNumberGap = QStringLiteral("     ");
const QString kLineBreak = QStringLiteral("\r");
const QString kWalkInAccount = QStringLiteral("Günlük Müsteri");
constexpr int kNameLength = 9;

// A colour number text; nullopt for anything that is not one.
std::optional<int> colour_number(const QString& text)
{
    try {
        const int value = num::parse_int(text);
        if (value >= 0)
            return value & 0xFFFFFF;
    } catch (const ConversionError&) {
    }
    return std::nullopt;
}

int grid_columns(const QString& sat)
{
    const int columns = num::parse_int(sat);
    if (columns < 1)
        throw Error(QStringLiteral("'%1' is not a valid number of grid columns").arg(sat));
    return columns;
}

// Columns beyond the hall's tables only add empty cells to its single row: past
// what a screen shows, they are left out, so a mistyped SAT costs no memory.
int bounded_columns(int columns, qsizetype tables)
{
    return int(std::min<qsizetype>(columns, std::max<qsizetype>(tables, kMaxGridColumns)));
}

// What the cells need from the hall-settings record.
struct HallView {
    bool view_table = false;
    bool overtime_on = false;
    double overtime_minutes = 0;
    std::optional<int> overtime_colour;
};

HallView hall_view(const HallSettings& hall)
{
    HallView view;
    view.view_table = hall.view_table;
    view.overtime_on = hall.sure != 0;
    if (view.overtime_on) {
        view.overtime_minutes = hall.sure;
        view.overtime_colour = colour_number(hall.RNK);
    }
    return view;
}

// One table's cell. Later colours win: own colour, printed or open, waiting
// lines, overtime.
GridCell table_cell(const Row& table, const HallView& hall, int now)
{
    GridCell cell;
    const QString number = table.text(QStringLiteral("Masa")) + kNumberGap;
    if (const QString own = table.text(QStringLiteral("RNK")); own != QLatin1String("0"))
        if (const std::optional<int> colour = colour_number(own))
            cell.colour = *colour;
    const QString waiter = table.text(QStringLiteral("waiter"));
    if (waiter.isEmpty()) {
        cell.text = number;
        cell.small_number = !table.text(QStringLiteral("masaadi")).isEmpty();
    } else {
        const QString account = table.text(QStringLiteral("HESADI"));
        const bool shows_account = hall.view_table && !account.isEmpty() && account != kWalkInAccount;
        cell.text = number + kLineBreak + (shows_account ? account : waiter).left(kNameLength) + kLineBreak +
                    table.money(QStringLiteral("subtotal")).grouped();
        cell.colour = table.flag(QStringLiteral("adisyaz")) ? kPrintedColour : kOpenColour;
    }
    if (table.number(QStringLiteral("waiting_lines")) > 0)
        cell.colour = kWaitingColour;
    if (hall.overtime_on && hall.overtime_colour) {
        if (const std::optional<int> last = seconds_of_day(table.text(QStringLiteral("last_order")))) {
            const int minutes = elapsed_seconds(*last, now) / 60;
            if (minutes > hall.overtime_minutes)
                cell.colour = *hall.overtime_colour;
        }
    }
    return cell;
}

// Everything the table grid shows, in one statement: the cell columns of every
// Q_master_table row of the current hall (table "0" included) in grid order (sira),
// each with
//   grid_shown     1 for a table the grid shows (Masa not "0"), else 0,
//   waiting_lines  its number of rows in the kitchen queue (Q_master_delete),
//   last_order     with `with_last_order`: the time of its last order line
//                  (as the view Q_table_time gives it), NULL when it has none.
// The last line is found through the index of each table's lines, one look per
// table; through the view the server went over every line of every table.
Statement grid_tables_statement(Terminal& t, bool with_last_order)
{
    const QString last_order =
        with_last_order ? QStringLiteral(", (SELECT l.sip_time FROM Q_master_detay l WHERE l.QD_ID = "
                                         "(SELECT MAX(x.QD_ID) FROM Q_master_detay x "
                                         "WHERE x.hall_name = m.hall_name AND x.masa = m.Masa)) AS last_order")
                        : QString();
    return {QStringLiteral("SELECT m.Masa, m.RNK, m.waiter, m.masaadi, m.HESADI, m.subtotal, m.adisyaz, "
                           "CASE WHEN m.Masa <> '0' THEN 1 ELSE 0 END AS grid_shown, "
                           "(SELECT COUNT(*) FROM Q_master_delete d "
                           "WHERE d.masa = m.Masa AND d.hall_name = m.hall_name) AS waiting_lines") +
                last_order + QStringLiteral(" FROM Q_master_table m WHERE m.hall_name = ? ORDER BY m.sira"),
            {t.selection.hall}};
}

void build_grid(Terminal& t, const HallView& hall, const Rows& tables)
{
    const int columns = grid_columns(t.station.sat);

    // Every table row of the hall counts for the size, table "0" included, so
    // with six columns the grid has the rows the counter has always given.
    qsizetype counted = 0;
    for (const Row& table : tables)
        if (!table.value(QStringLiteral("Masa")).isNull())
            ++counted;
    GridModel grid;
    grid.columns = bounded_columns(columns, counted);
    grid.rows = int((counted + grid.columns - 1) / grid.columns);
    grid.cells.resize(qsizetype(grid.columns) * grid.rows);
    grid.read_at = t.clock.time_text();

    const QTime now_time = t.clock.now().time();
    const int now = now_time.hour() * 3600 + now_time.minute() * 60 + now_time.second();
    qsizetype index = 0;
    for (const Row& table : tables)
        if (table.flag(QStringLiteral("grid_shown")))
            grid.cells[index++] = table_cell(table, hall, now);

    t.grid = std::move(grid);
    t.refresh_timer_on = true;
    t.ui.grid_changed();
}

} // namespace

Statement grid_statement(Terminal& t) { return grid_tables_statement(t, hall_view(HallSettings::load(t)).overtime_on); }

void rebuild_grid(Terminal& t)
{
    if (t.offline())
        return; // the grid stays as last read, marked as such on the screen
    const HallView hall = hall_view(HallSettings::load(t));
    t.refresh_timer_on = false;
    const Statement read = grid_tables_statement(t, hall.overtime_on);
    build_grid(t, hall, t.db.select(read.sql, read.params));
}

void rebuild_grid_from(Terminal& t, const Rows& tables) { build_grid(t, hall_view(HallSettings::load(t)), tables); }

QString grid_columns_warning(const QString& sat)
{
    try {
        if (num::parse_int(sat) <= kMaxGridColumns)
            return {};
    } catch (const ConversionError&) {
        return {}; // the grid's rebuild reports it
    }
    return QStringLiteral("POS.INI SAT=%1: more grid columns than a screen shows; the grid makes at most %2, "
                          "or one per table of the hall")
        .arg(sat)
        .arg(kMaxGridColumns);
}

QString cell_table_number(const GridModel& grid, int column, int row)
{
    if (column < 0 || row < 0 || column >= grid.columns || row >= grid.rows)
        return {};
    return grid.at(column, row).text.left(5);
}

} // namespace quil
