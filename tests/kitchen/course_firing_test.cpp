/*
 * Tests CourseFiring, which loads the reservations (Q_Mars rows) of the selected table, lets one
 * row be selected and fires it. Firing writes that item's ticket to the printer of the department
 * that prepares its group in that hall and spools a copy as marsla.txt. The reservation row is
 * removed only when the ticket was written. The tests also cover the mars_frm screen around
 * CourseFiring and btn18Click, which opens that screen only for a selected table in a hall whose
 * ask_mrs is set.
 */
#include "kitchen/course_firing.h"
#include "kitchen/mars_frm.h"
#include "kitchen_fixture.h"
#include "printing/print_channel.h"
#include "screen_driver.h"
#include "widget_app.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

using namespace quil;
using namespace quil::test;

namespace {

// Two reserved grill items on table 7 of the hall "Teras Üst" (the grill group is
// prepared by Mutfak there), and one on table 8.
class CourseFiringTest : public KitchenFixture {
protected:
    // The Izgara group is routed to Mutfak in this hall through Q_Admin_Second, so both grill
    // items reach the mutfak file. Table 7 gets two reservations and table 8 one; selecting table
    // 7 makes each load see only the first two.
    CourseFiringTest()
    {
        tt.sql("INSERT INTO Q_Admin (hall_name, ask_mrs) VALUES (?, 1)", {kHall});
        route("Mutfak", "MUTFAK", kHall);
        tt.sql("INSERT INTO Q_ITEMS (KODU, ADI, GRUP) VALUES"
               " ('1', 'Kuzu Şiş', 'Izgara'), ('2', 'Izgara Köfte', 'Izgara')");
        tt.sql("INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT) VALUES (?, 'Izgara', 'Mutfak')", {kHall});
        reserve("Kuzu Şiş", 1, "7");
        reserve("Izgara Köfte", 2, "7");
        reserve("Kuzu Şiş", 3, "8");
        select_table(kHall, "7");
    }

    void reserve(const QString& name, int quantity, const QString& table)
    {
        // reserved() orders by MDY_ID, and the tests expect the rows back in the order reserve
        // inserted them.
        tt.sql("INSERT INTO Q_Mars (hall_name, masa, MADI, adet) VALUES (?, ?, ?, ?)", {kHall, table, name, quantity});
    }

    // Every table's reservations are listed as "table name", so a test also sees that table 8's
    // row is left alone.
    QStringList reserved()
    {
        QStringList items;
        for (const Row& row : db().select("SELECT Masa, MADI FROM Q_Mars ORDER BY MDY_ID"))
            items << row.text("Masa") + " " + row.text("MADI");
        return items;
    }

    // The exact bytes for firing Izgara Köfte with quantity 2 at table 7. The hall is written as
    // "Teras Ust" while the item name keeps its ö, and bytes_of encodes it in windows-1254.
    static QByteArray fire_ticket_bytes()
    {
        return bytes_of({control({0x1B, 0x21, 0x10}), "----MARS----", "POS :Teras Ust  Masa: 7",
                         control({0x1B, 0x21, 0x0E}), "Izgara Köfte    Adet:..2", "", "", control({0x1B, 0x65}),
                         control({0x1B, 0x21}), control({0x1B}), control({0x1B, 0x69}), "-------------", "", "", ""});
    }

    // The Ü in the hall name checks that queries match the stored name while the ticket header
    // carries it without Turkish letters.
    const QString kHall = "Teras Üst";
};

TEST_F(CourseFiringTest, FiringTheSecondItemPrintsAndRemovesOnlyIt)
{
    CourseFiring firing;
    firing.load(t());
    ASSERT_EQ(firing.rows().size(), 2);
    // Index 1 is Izgara Köfte, since rows load in reservation order.
    firing.select(1);

    firing.fire(t());

    EXPECT_EQ(printed("mutfak"), fire_ticket_bytes());
    EXPECT_TRUE(printed("mutfak").contains("K\xF6"
                                           "fte"))
        << "the item name goes out as stored, in the code page";
    // The spool file in the database folder holds the same bytes as the printer.
    EXPECT_EQ(spool("marsla.txt"), fire_ticket_bytes());
    EXPECT_EQ(reserved(), (QStringList{"7 Kuzu Şiş", "8 Kuzu Şiş"}));

    // A fresh load shows the fired row gone, and table 8's row is still not listed.
    firing.load(t());
    ASSERT_EQ(firing.rows().size(), 1);
    EXPECT_EQ(firing.rows()[0].text("MADI"), "Kuzu Şiş");
}

TEST_F(CourseFiringTest, ReservationStaysWhenItsTicketCannotBeWritten)
{
    const struct {
        const char* what;
        QString sql;
    } cases[] = {
        {"department printer a device that is not there", "UPDATE Q_Admin_Details SET PRNT_PATH = 'LP0'"},
        {"department printer in a folder that does not exist", "UPDATE Q_Admin_Details SET PRNT_PATH = 'YOK'"},
        {"no printer routing for the department", "DELETE FROM Q_Admin_Details"},
        {"item not in the menu", "DELETE FROM Q_ITEMS"},
    };
    // The database changes are not undone between cases, so each later case still has the earlier
    // ones in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is removed first so the check below sees only this case's line.
        QFile::remove(t().log.path());
        db().exec(c.sql);
        CourseFiring firing;
        firing.load(t());
        firing.select(1);

        firing.fire(t());

        // Neither the printer file nor the device path may be created when the ticket cannot go
        // out.
        EXPECT_FALSE(QFile::exists(printer_file("mutfak")));
        EXPECT_FALSE(QFile::exists(device()));
        EXPECT_EQ(reserved(), (QStringList{"7 Kuzu Şiş", "7 Izgara Köfte", "8 Kuzu Şiş"}));
        EXPECT_TRUE(file_bytes(t().log.path()).contains("marsla.txt not printed"));
    }
}

TEST_F(CourseFiringTest, TableWithoutReservationsFiresNothing)
{
    select_table(kHall, "9");
    CourseFiring firing;
    firing.load(t());
    firing.select(0);

    firing.fire(t());

    // Selecting row 0 of an empty list leaves nothing selected, and firing then writes no spool
    // file.
    EXPECT_EQ(firing.selected(), -1);
    EXPECT_FALSE(QFile::exists(tt.database.path("marsla.txt")));
    EXPECT_EQ(reserved().size(), 3);
}

// A missing table, ask_mrs 0 and a hall without a Q_Admin row each keep the screen closed.
TEST_F(CourseFiringTest, MarsButtonOpensTheScreenOnlyForATableOfAHallThatAsksForIt)
{
    tt.sql("INSERT INTO Q_Admin (hall_name, ask_mrs) VALUES ('Bahce', 0)");
    const struct {
        QString hall;
        QString table;
        bool opens;
    } cases[] = {
        {kHall, "7", true},
        {kHall, "", false},
        {"Bahce", "7", false},
        {"Hall without settings", "7", false},
    };
    for (const auto& c : cases) {
        // The recorded screens are cleared so each case sees only what its own click opened.
        tt.ui.screens.clear();
        t().selection.hall = c.hall;
        t().selection.table = c.table;

        btn18Click(t());

        EXPECT_EQ(tt.ui.screens, c.opens ? std::vector<Screen>{Screen::mars_frm} : std::vector<Screen>{})
            << c.hall.toStdString() << " / " << c.table.toStdString();
    }
}

TEST_F(CourseFiringTest, ScreenListsTheReservationsAndFiresTheChosenOne)
{
    widget_app();
    mars_frm screen(t());
    screen.show();

    auto* grid = control<QTableWidget>(screen, "DBAdvGrid1");
    auto* fire = control<QPushButton>(screen, "btn1");
    ASSERT_TRUE(grid && fire);
    EXPECT_EQ(screen.windowTitle(), "Marş");
    EXPECT_EQ(fire->text(), "Marş");
    // Columns 1 and 2 hold the item name and the quantity.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Ürün Adı");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Adet");
    EXPECT_EQ(grid->item(0, 1)->text(), "Kuzu Şiş");
    EXPECT_EQ(grid->item(1, 2)->text(), "2");

    grid->setCurrentCell(1, 1);
    // Firing through the screen accepts and hides the dialog after printing.
    fire->click();

    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(printed("mutfak"), fire_ticket_bytes());
    EXPECT_EQ(reserved(), (QStringList{"7 Kuzu Şiş", "8 Kuzu Şiş"}));

    // Showing the screen again reloads the list from the database.
    screen.show(); // a new showing lists what is left
    EXPECT_EQ(grid->rowCount(), 1);
    screen.hide();
}

} // namespace
