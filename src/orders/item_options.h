#pragma once

#include "core/money.h"
#include "store/row.h"

#include <optional>

namespace quil {

class Terminal;

// What the options screen leaves for the next order line. The order entry keeps it
// across adds until a line takes it (or the screen is left).
struct LineOptions {
    // The line's options text; none: the line gets no options text. A terminal
    // starts with an empty text that is taken.
    std::optional<QString> text = QString();
    Money extra_price; // added to the line's unit price by the price step
};

// The logic of the options screen (oz_ekle_frm): the group's common options and the
// item's details, each pick appending its text to the options text and its price to
// the extra price. It starts from the order entry's options for the next line and
// answers with new ones.
class ItemOptions {
public:
    // What typing may put into the options text; picks may go beyond it.
    static constexpr int kTypingLimit = 200;

    explicit ItemOptions(Terminal& t) : t_(t) {}

    // Showing the screen for a group and an item code: empties the options text and
    // the extra price and loads both lists. Whether the text will be taken carries
    // over from `next_line`.
    void open(const QString& group, const QString& item_code, const LineOptions& next_line);
    // Closing it in any way drops both lists.
    void close();
    // The options for the next line as the screen leaves them.
    LineOptions answer() const;

    const Rows& common() const { return common_; }   // OZELLIK, FIYAT
    const Rows& details() const { return details_; } // DETAY, FIYAT
    const QString& text() const { return text_; }    // the memo
    Money extra_price() const { return extra_price_; }

    void pick_common(int index);
    void pick_detail(int index);
    // Text typed into the memo; refused (false) when typing goes beyond the limit.
    bool type_text(const QString& text);
    // "Temizle": empty text, no extra price; whether the text is taken stays.
    void clear();
    // "Ekle": the current text is taken for the next line.
    void take();

private:
    void pick(const QString& text, const QString& price);
    // The text is taken as the screen's mark: a text of "0", the mark of "no
    // options text", is never taken.
    void take_as_mark(const QString& text) { text_taken_ = text != QLatin1String("0"); }

    Terminal& t_;
    Rows common_;
    Rows details_;
    QString text_;
    bool text_taken_ = true;
    Money extra_price_;
};

} // namespace quil
