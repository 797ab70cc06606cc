#pragma once

#include "store/database.h"
#include "store/row.h"
#include "terminal/carried_values.h"

#include <optional>

namespace quil {

// What an add reads of an item: its row (KODU, ADI, MALIYET, SFIYAT, secenek, bgnsat,
// fixmenu, ...), its group's department in the hall, category and invoice class, whether
// the hall is a prepaid-credit hall, the price rule of a table's first line (0 when
// there is none), and whether the table has lines.
struct ItemToAdd {
    Row item;
    QString department;
    QString category;
    QString invoice_class;
    bool credit_hall = false;
    QString first_line_rule;
    bool table_has_lines = false;
};

// The menu, the halls and the users as last read from the server: what orders taken
// while it is out of reach are made of (groups, items and their prices, options, the
// kitchen printers, the waiters' codes). Read whole in one batch, and read again while
// the server answers; texts are matched as the database compares them.
class MenuSnapshot {
public:
    // The reads, for one batch, and the keeping of their answers (taken at `now_ms`,
    // a steady clock).
    static QList<Statement> statements();
    void keep(const QList<Rows>& answers, qint64 now_ms);
    bool empty() const { return read_at_ms_ < 0; }
    qint64 read_at_ms() const { return read_at_ms_; }

    // A hall's menu groups (GRUP, articel_id) in articel_id order.
    Rows groups(const QString& hall) const;
    // A group's items as order entry lists them, in menu order.
    Rows items(const QString& group) const;
    // A sale item of a group in a hall, as an add reads it; nothing when there is none.
    std::optional<ItemToAdd> item_to_add(const QString& hall, const QString& group, const QString& name) const;
    // The hall's settings row (Q_Admin).
    Row hall(const QString& hall) const;
    // The printer path of a department in a hall ("" without routing; the greatest of several).
    QString printer(const QString& hall, const QString& department) const;
    // The options of a group and of an item.
    Rows common_options(const QString& group) const;
    Rows item_options(const QString& item_code) const;
    // The user with this code in this role.
    std::optional<PromptUser> user(const QString& code, const QString& role) const;

private:
    Rows groups_;  // Q_Admin_Second
    Rows items_;   // Q_ITEMS on sale
    Rows kinds_;   // Q_Grups
    Rows halls_;   // Q_Admin
    Rows routes_;  // Q_Admin_Details
    Rows common_;  // Q_ITEMS_ORTAK
    Rows details_; // Q_ITEMS_DETAYX
    Rows users_;   // Q_Userkontrol
    QString first_line_rule_;
    qint64 read_at_ms_ = -1;
};

} // namespace quil
