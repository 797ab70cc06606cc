#pragma once

#include "store/row.h"

namespace quil {

class Terminal;

// The logic of the options screen (oz_ekle_frm): the group's common options and the
// item's details, each pick appending its text to the options text and its price to
// the options extra price. The three values it leaves for the next order line live
// in t.options.
class ItemOptions {
public:
    // What typing may put into the options text; picks may go beyond it.
    static constexpr int kTypingLimit = 200;

    explicit ItemOptions(Terminal& t) : t_(t) {}

    // Showing the screen for a group and an item code: empties the options text and
    // the extra price and loads both lists.
    void open(const QString& group, const QString& item_code);
    // Closing it in any way drops both lists.
    void close();

    const Rows& common() const { return common_; }   // OZELLIK, FIYAT
    const Rows& details() const { return details_; } // DETAY, FIYAT

    void pick_common(int index);
    void pick_detail(int index);
    // Text typed into the memo; refused (false) when typing goes beyond the limit.
    bool type_text(const QString& text);
    // "Temizle": empty text, extra price "0"; the flag stays.
    void clear();
    // "Ekle": the current text is taken for the next line.
    void take();

private:
    void pick(const QString& text, const QString& price);

    Terminal& t_;
    Rows common_;
    Rows details_;
};

} // namespace quil
