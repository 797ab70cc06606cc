/*
 * Pins the layout of kitchen ticket lines from item_line and options_lines with table-driven
 * cases. An item line is the name cut to 35 characters, then at most 25 dots that never carry it
 * past 35, then a blank and the quantity right-aligned in four characters. Option text becomes "+
 * " lines of 33 characters each.
 */
#include "kitchen/ticket_lines.h"

#include <gtest/gtest.h>

using namespace quil;

namespace {

struct ItemLineCase {
    const char* what;
    QString name;
    QString quantity;
    QString expected;
};

TEST(TicketLines, ItemLineCutsNameFillsDotsAndRightAlignsQuantity)
{
    // Asserted at 40 so that the first case really exercises the cut at 35.
    const QString name40 = "Kuzu Tandir Porsiyon Ekstra Pilav 123456";
    ASSERT_EQ(name40.size(), 40);
    const ItemLineCase cases[] = {
        {"40 characters: cut at 35, no dots", name40, "2", name40.left(35) + "    2"},
        {"5 characters: 25 dots, quantity at 32-35", "Corba", "2", "Corba" + QString(25, '.') + "    2"},
        {"10 characters: exactly 25 dots", "Mercimek 1", "1", "Mercimek 1" + QString(25, '.') + "    1"},
        {"20 characters: dots up to 35", "Adana Kebap Porsiyon", "3",
         "Adana Kebap Porsiyon" + QString(15, '.') + "    3"},
        {"35 characters: no dots", QString(35, 'a'), "1", QString(35, 'a') + "    1"},
        {"empty name: 25 dots", "", "1", QString(25, '.') + "    1"},
        {"four-character quantity fills the field", "Corba", "12.5", "Corba" + QString(25, '.') + " 12.5"},
        {"five-character quantity is not cut", "Corba", "12.25", "Corba" + QString(25, '.') + " 12.25"},
    };
    for (const ItemLineCase& c : cases) {
        EXPECT_EQ(item_line({c.name, c.quantity, {}}), c.expected) << c.what;
    }
    // 35 kept characters, plus the blank and the four-character quantity field, give 40.
    EXPECT_EQ(item_line({name40, "2", {}}).size(), 40);
    // Index 31 is 0-based, so the four characters from it are positions 32 to 35. "Corba" plus 25
    // dots ends at position 30, and position 31 holds the blank.
    EXPECT_EQ(item_line({"Corba", "2", {}}).mid(31), "   2") << "quantity field at positions 32 to 35";
}

TEST(TicketLines, OptionsAreCutIntoPiecesOf33)
{
    // Cycles through a to z so each piece holds different letters, and a cut at the wrong place
    // changes the expected text.
    QString hundred;
    for (int i = 0; i < 100; ++i)
        hundred += QChar('a' + i % 26);
    struct {
        const char* what;
        QString options;
        QStringList expected;
    } const cases[] = {
        {"empty: no line", "", {}},
        {"33: one line", hundred.left(33), {"+ " + hundred.left(33)}},
        {"40: two lines", hundred.left(40), {"+ " + hundred.left(33), "+ " + hundred.mid(33, 7)}},
        {"70: 33, 33 and 4",
         hundred.left(70),
         {"+ " + hundred.left(33), "+ " + hundred.mid(33, 33), "+ " + hundred.mid(66, 4)}},
        {"100: the last piece holds character 100 alone",
         hundred,
         {"+ " + hundred.left(33), "+ " + hundred.mid(33, 33), "+ " + hundred.mid(66, 33), "+ " + hundred.mid(99)}},
        {"blanks are kept", "  az ", {"+   az "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(options_lines(c.options), c.expected) << c.what;
}

} // namespace
