#pragma once

#include "bill_printing/bill_layouts_blocks.h"
#include "core/money.h"
#include "printing/print_channel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quil {

struct HallSettings;
class Terminal;

// Sheet printers count the lines of a sheet so that the totals land at a fixed
// place: one change of sheet (the overflow block with the page-change marker)
// when the items run past `overflow_at`, then empty lines up to `fill_to`.
struct SheetRules {
    int overflow_at;
    int fill_to;
    // Adds the overflow block; `page_sum` is the sum of the items printed so far.
    void (*overflow)(PrintJob& job, Terminal& t, const Row& table, Money page_sum);
};

// What one printer model prints, from top to bottom. Every bill is this frame;
// a model only says which optional parts it has, its widths and its codes.
struct BillLayout {
    QString spool_file{};
    SendMode mode = SendMode::Plain;

    // Header
    int caption_open = 0;       // ESC ! n before caption1; 0: no caption block
    QList<int> caption_close{}; // ESC ! n lines after it
    int blank_lines_before_table = 0;
    bool hall_and_table_line = false; // hall + "   " + table instead of "P.O.S. : " hall " Masa: " table
    int mode_after_table = 0;         // ESC ! n after the table line's empty line; 0: none
    bool bill_number = true;          // "Adisyon: " line when the hall asks for it
    bool covers_on_waiter_line = false;
    bool customer_contact = true; // phone and address under the customer's name
    QStringList column_heading{}; // lines between the customer and the items

    // Items
    int name_chars = 20;
    int name_width = 21;
    QString item_pattern{}; // quantity and amount
    QString rule{};         // after the items (not on sheets)
    std::optional<SheetRules> sheet{};

    // Totals
    QList<bill::TotalLine> totals{};
    bill::GrandTotal grand_total{};
    QStringList after_grand_total{};
    bool reread_hall_settings = false; // the flags below come from a fresh read
    bool deposit = false;
    int currency_width = 0; // 0: no currency block
    bool currency_rate_itself = false;
    QString currency_rule{};
    bool vat_groups = false;

    // Footer
    QStringList thanks{};
    bool caption3 = true;
    QStringList end_lines{};
};

// The layout of printer model 1 to 8 (the hall's which_prnt).
const BillLayout& bill_layout(int model);

// The bill of the selected table as the layout prints it. Needs the table's row
// loaded (t.selection.row); `hall` is the hall-settings read of the print.
PrintJob bill_job(Terminal& t, const BillLayout& layout, const HallSettings& hall);
// The same from the customer and items the caller read (bill_read_statements).
PrintJob bill_job(Terminal& t, const BillLayout& layout, const HallSettings& hall, const bill::BillReads& reads);

// Where the bill's table row comes from: read afresh, or the row t.selection.row holds
// because the caller has just stored it under the table's lock.
enum class TableRow {
    Reload,
    AsStored
};

// The frame of every bill: refuse while kitchen orders wait, build, send, mark the
// bill printed, reload the table. A conversion error ends it before anything is
// sent; a bill its printer did not take stays unmarked and the waiter is told.
void print_bill(Terminal& t, const BillLayout& layout, TableRow row = TableRow::Reload);

// The eight printer models.
void samsung350termal(Terminal& t); // 1
void starsp298(Terminal& t);        // 2
void samsung275CG(Terminal& t);     // 3
void epsonyazici(Terminal& t);      // 4
void epsonM225A(Terminal& t);       // 5
void SAMSUNGSRP372(Terminal& t);    // 6
void samsungstp103(Terminal& t);    // 7
void starSP200(Terminal& t);        // 8

} // namespace quil
