/*
 * Tests the kitchen send started by btnGonderClick. The queued Q_master_delete rows of the
 * selected table are grouped by department, and each department's new items print as one ticket,
 * and its iade rows as a return ticket, on the printer routed in Q_Admin_Details. When the
 * station's tumyaz names a printer, food-category items also go on a food ticket there. Rows of a
 * ticket that printed leave the queue, rows of a failed ticket stay for the next send, and the
 * table's order lines are marked sent. Each test compares whole printer files with bytes built by
 * kitchen_bytes or return_bytes.
 */
#include "core/error.h"
#include "kitchen/kitchen_queue.h"
#include "kitchen/kitchen_send.h"
#include "kitchen_fixture.h"
#include "printing/print_channel.h"
#include "silent_printer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

using namespace quil;
using namespace quil::test;

namespace {

// An item line is the name followed by 25 dots, cut to 35 characters, then a blank and the
// quantity right-aligned in 4 characters. "Kofte" gives 5 + 25 = 30 and is kept whole, while
// "Mercimek Corbasi" gives 16 + 25 = 41, cut to 35, which leaves 19 dots.
QString dots(int n) { return QString(n, '.'); }

// Every expected ticket carries this date and time.
const QString kDate = "13.12.2026";
const QString kTime = "12:30:00";
// This header and rule appear on return and food tickets, not on kitchen tickets.
const QString kListHeader = "URUN ADI" + QString(28, ' ') + "ADET";
const QString kListRule = "---------------------------       ----";

// A department ticket as the kitchen printer must receive it.
QByteArray kitchen_bytes(const QString& pos_line, const QString& waiter_line, const QStringList& items)
{
    // The lines come in the order the printer must receive them: the POS line with table and
    // covers, the waiter line, then the date, a blank line, the items and the closing control
    // lines.
    QStringList lines{control({0x1B, 0x21, 0x10}),        pos_line, waiter_line, control({0x1B, 0x21, 0x0E}),
                      "Tarih:" + kDate + "     " + kTime, ""};
    lines << items << ""
          << ""
          << "" << control({0x1B, 0x21}) << control({0x1B}) << control({0x1B, 0x69})
          << control({0x1B, 0x43, 0x03, 0x02, 0x03}) << ""
          << ""
          << "";
    return bytes_of(lines);
}

QByteArray return_bytes(const QString& pos_line, const QString& waiter_line, const QStringList& items)
{
    // A return ticket has its own heading, a "Tarih Saat:" line and the list header. Its POS line
    // carries only the hall, and the table moves onto the waiter line.
    QStringList lines{control({0x1B, 0x21, 0x14}),
                      "            I A D E   ",
                      "",
                      control({0x1B, 0x21, 0x0C}),
                      pos_line,
                      waiter_line,
                      "Tarih Saat:" + kDate + " / " + kTime,
                      kListHeader,
                      kListRule};
    lines << items << ""
          << ""
          << ""
          << "" << control({0x1B, 0x65}) << control({0x1B, 0x21}) << control({0x1B}) << control({0x1B, 0x69}) << ""
          << "";
    return bytes_of(lines);
}

class KitchenSend : public KitchenFixture {
protected:
    // Counts the table's order lines still marked yaz = 0, in any hall.
    int unsent_lines(const QString& table = "7")
    {
        return db()
            .first("SELECT COUNT(*) AS n FROM Q_master_detay WHERE masa = ? AND yaz = 0", {table})
            .value("n")
            .toInt();
    }
};

TEST_F(KitchenSend, TwoDepartmentsPrintOnTheirOwnPrintersInMenuGroupOrder)
{
    // The group order (articel_id), not the insert order, sorts a ticket: Mercimek (1) prints
    // before Adana (3), and the waiter shown is Veli, whose line comes first.
    add({.name = "Adana Kebap", .group_order = 3});
    add({.name = "Mercimek Corbasi", .quantity = 2, .group_order = 1, .waiter = "Veli"});
    add({.name = "Ayran", .quantity = 3, .department = "Bar", .group_order = 5});
    // Table 8 is not selected, so its item stays queued and its line stays unsent.
    add({.name = "Kola"}, "Salon", "8"); // another table

    btnGonderClick(t());

    EXPECT_EQ(printed("mutfak"),
              kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Veli",
                            {"Mercimek Corbasi" + dots(19) + "    2", "Adana Kebap" + dots(24) + "    1"}));
    EXPECT_EQ(printed("bar"), kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Ayran" + dots(25) + "    3"}));
    EXPECT_EQ(queued_names(), QStringList{"Kola"});
    EXPECT_EQ(unsent_lines("7"), 0);
    EXPECT_EQ(unsent_lines("8"), 1);
    // The grid is refreshed, and busy_depth back at 0 shows every busy start was ended.
    EXPECT_GE(tt.ui.grid_refreshes, 1);
    EXPECT_EQ(tt.ui.busy_depth, 0);
}

// The database compares department names without case and trailing blanks: one
// department, one ticket.
TEST_F(KitchenSend, DepartmentNamesThatCompareEqualShareOneTicket)
{
    add({.name = "Kofte", .group_order = 2});
    // "MUTFAK " and "mutfak" match the Mutfak routing and join its ticket, still sorted by group
    // order.
    add({.name = "Corba", .department = "MUTFAK ", .group_order = 1});
    add({.name = "Pilav", .department = "mutfak", .group_order = 3});

    btnGonderClick(t());

    EXPECT_EQ(printed("mutfak"), kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali",
                                               {"Corba" + dots(25) + "    1", "Kofte" + dots(25) + "    1",
                                                "Pilav" + dots(25) + "    1"}));
    EXPECT_TRUE(queued_names().isEmpty());
}

TEST_F(KitchenSend, ItemAndOptionsLinesKeepTheirWidths)
{
    // The options run 'a' to 'z' over and over, so each wrapped piece can be told apart.
    QString hundred;
    for (int i = 0; i < 100; ++i)
        hundred += QChar('a' + i % 26);
    const QString name40 = "Kuzu Tandir Porsiyon Ekstra Pilav 123456";
    add({.name = name40, .quantity = 2, .group_order = 1});
    add({.name = "Corba", .quantity = 12.25, .group_order = 2});
    add({.name = "Pide", .group_order = 3, .options = hundred.left(70)});
    add({.name = "Salata", .group_order = 4, .options = hundred});

    btnGonderClick(t());

    // Options wrap after "+ " in pieces of 33 characters: 70 give 33, 33 and 4, and 100 give 33,
    // 33, 33 and 1. A quantity of 12.25 is wider than 4 characters and pushes the field out, not
    // the name.
    EXPECT_EQ(printed("mutfak"),
              kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali",
                            {"Kuzu Tandir Porsiyon Ekstra Pilav 1    2", "Corba" + dots(25) + " 12.25",
                             "Pide" + dots(25) + "    1", "+ " + hundred.left(33), "+ " + hundred.mid(33, 33),
                             "+ " + hundred.mid(66, 4), "Salata" + dots(25) + "    1", "+ " + hundred.left(33),
                             "+ " + hundred.mid(33, 33), "+ " + hundred.mid(66, 33), "+ " + hundred.mid(99)}));
}

TEST_F(KitchenSend, ReturnInOneDepartmentAndNewItemsInAnother)
{
    add({.name = "Kofte"});
    add({.name = "Ayran", .quantity = 2, .department = "Bar", .iade = 1});

    btnGonderClick(t());

    EXPECT_EQ(printed("mutfak"),
              kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Kofte" + dots(25) + "    1"}));
    EXPECT_EQ(printed("bar"), return_bytes("P.O.S.:Salon", "Garson: Ali Masa:7", {"Ayran" + dots(25) + "    2"}));
    EXPECT_TRUE(queued_names().isEmpty());
    // The return ticket goes through iade.txt, which is left in place but empty.
    EXPECT_TRUE(QFile::exists(tt.database.path("iade.txt")));
    EXPECT_TRUE(spool("iade.txt").isEmpty()) << "the return spool file is emptied after the ticket";
}

TEST_F(KitchenSend, TurkishLettersOfHallAndWaiterAreTransliteratedTableAndQuantityAreNot)
{
    const QString hall = "Bahçe Şişli";
    tt.sql("INSERT INTO Q_master_table (hall_name, Masa, sira, pax, waiter) VALUES (?, '12', 1, 4, 'Ömer')", {hall});
    route("Mutfak", "MUTFAK", hall);
    route("Bar", "BAR", hall);
    // The rows are stored with table "12" and are still found for the padded selection "12   ",
    // which prints on the tickets unchanged.
    select_table(hall, "12   "); // as taken from the grid cell
    add({.name = "Çoban Salatası", .quantity = 1.5, .options = "Acısız, bol limonlu", .waiter = "Gülşen"}, hall, "12");
    add({.name = "Şalgam", .department = "Bar", .iade = 1}, hall, "12");

    btnGonderClick(t());

    // The kitchen ticket shows the line's waiter Gülşen and covers 4 from the table row. Quantity
    // 1.5 is printed as it is.
    EXPECT_EQ(printed("mutfak"), kitchen_bytes("P.O.S.:Bahce Sisli Masa:12   --4", "Garson: Gulsen",
                                               {"Coban Salatasi" + dots(21) + "  1.5", "+ Acisiz, bol limonlu"}));
    // The return ticket shows the table's waiter Ömer, not the line's.
    EXPECT_EQ(printed("bar"),
              return_bytes("P.O.S.:Bahce Sisli", "Garson: Omer Masa:12   ", {"Salgam" + dots(25) + "    1"}));
    EXPECT_TRUE(queued_names().isEmpty());
}

// Tatli has no routing, so its new item stays queued while its return leaves the queue.
TEST_F(KitchenSend, DepartmentWithoutPrinterKeepsItsNewItemsAndDropsItsReturns)
{
    add({.name = "Sutlac", .department = "Tatli"});
    add({.name = "Kazandibi", .department = "Tatli", .iade = 1});
    add({.name = "Kofte"});
    add({.name = "Ayran", .department = "Bar", .iade = 1});

    btnGonderClick(t());

    EXPECT_EQ(printed("mutfak"),
              kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Kofte" + dots(25) + "    1"}));
    EXPECT_EQ(printed("bar"), return_bytes("P.O.S.:Salon", "Garson: Ali Masa:7", {"Ayran" + dots(25) + "    1"}));
    EXPECT_EQ(queued_names(), (QStringList{"Sutlac"})) << "no printer can take the return of Tatli";
    // The lines count as sent even though Sutlac never printed.
    EXPECT_EQ(unsent_lines(), 0) << "every line of the table counts as sent";
}

TEST_F(KitchenSend, ReturnWithoutPrinterNoLongerHoldsTheBill)
{
    add({.name = "Kazandibi", .department = "Tatli", .iade = 1});
    // This return is for hall Bahce, which is not selected, and it is the only one of the two with
    // a routing row.
    add({.name = "Kazandibi", .department = "Tatli", .iade = 1}, "Bahce", "7");
    route("Tatli", "MUTFAK", "Bahce");

    btnGonderClick(t());

    EXPECT_EQ(queued_names(), (QStringList{"Kazandibi"})) << "only the other hall's routed return stays";
    EXPECT_TRUE(printed("mutfak").isEmpty());
    // A return with no printer no longer makes the table count as having lines waiting.
    EXPECT_FALSE(t().selection.lines_waiting);
}

TEST_F(KitchenSend, SeveralRoutingRowsForOneDepartmentListEachItemOnce)
{
    // A second identical routing row joins twice, yet Kofte must appear once.
    route("Mutfak", "MUTFAK");
    add({.name = "Kofte"});

    btnGonderClick(t());

    EXPECT_EQ(printed("mutfak"),
              kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Kofte" + dots(25) + "    1"}));
}

// An order line with nothing queued: the line is marked sent, and no spool file or printer file is
// made.
TEST_F(KitchenSend, EmptyQueueOnlyMarksTheLinesSent)
{
    tt.sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteAdi, yaz, sil) VALUES ('Salon', '7', 'Kofte', 0, 1)");

    btnGonderClick(t());

    EXPECT_EQ(unsent_lines(), 0);
    EXPECT_FALSE(QFile::exists(tt.database.path("siparis.txt")));
    EXPECT_FALSE(QFile::exists(printer_file("mutfak")));
    EXPECT_GE(tt.ui.grid_refreshes, 1);
}

TEST_F(KitchenSend, NoTableSelectedDoesNothing)
{
    add({.name = "Kofte"});
    // With no table selected the send touches no rows, prints nothing and does not refresh the
    // grid.
    t().selection.table.clear();

    btnGonderClick(t());

    EXPECT_EQ(unsent_lines(), 1);
    EXPECT_EQ(queued_names(), QStringList{"Kofte"});
    EXPECT_FALSE(QFile::exists(printer_file("mutfak")));
    EXPECT_EQ(tt.ui.grid_refreshes, 0);
}

// A printer that cannot be reached keeps the tickets' rows queued; once it is back
// the next send prints them, once.
TEST_F(KitchenSend, FailedPrinterLosesNothingAndTheNextSendPrintsOnce)
{
    // Binds a free local port and closes it again, so connecting there is refused until server
    // listens on the same port.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QTcpServer server;
    // The YOK routing writes to this path, and its folder does not exist yet.
    const QString device = printers.filePath("offline/printer.prn");

    struct Printer {
        const char* what;
        QString offline;                  // PRNT_PATH of the unreachable printer
        std::function<void()> come_back;  // makes it reachable
        std::function<QByteArray()> take; // what it received since the last take
    };
    // Each printer comes with come_back, which makes it reachable, and take, which returns and
    // clears what it got.
    const Printer printers_under_test[] = {
        {"device in a folder that does not exist", "YOK",
         [&] { ASSERT_TRUE(QDir().mkpath(printers.filePath("offline"))); },
         [&] {
             const QByteArray bytes = file_bytes(device);
             QFile::remove(device);
             return bytes;
         }},
        {"network printer that refuses", "tcp://127.0.0.1:" + QString::number(port),
         [&] { ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port)); },
         [&] {
             QByteArray bytes;
             // Accepts connections until none arrives for 500 ms, and reads each one until a
             // second passes with nothing left to read.
             while (server.waitForNewConnection(500)) {
                 QTcpSocket* socket = server.nextPendingConnection();
                 while (socket->waitForReadyRead(1000) || socket->bytesAvailable() > 0)
                     bytes += socket->readAll();
                 delete socket;
             }
             return bytes;
         }},
    };
    for (const Printer& printer : printers_under_test) {
        SCOPED_TRACE(printer.what);
        // Each case routes Mutfak afresh and removes the log so only this case's lines are
        // checked.
        db().exec("DELETE FROM Q_Admin_Details WHERE DEPARTMENT = 'Mutfak'");
        route("Mutfak", printer.offline);
        QFile::remove(t().log.path());
        add({.name = "Kofte"});
        add({.name = "Ayran", .department = "Bar"});

        btnGonderClick(t());

        // Only the failed department's row stays. Bar prints in the same send and leaves the
        // queue.
        EXPECT_EQ(queued_names(), QStringList{"Kofte"});
        EXPECT_TRUE(file_bytes(t().log.path()).contains("siparis.txt not printed"));
        EXPECT_EQ(printed("bar"),
                  kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Ayran" + dots(25) + "    1"}));

        printer.come_back();
        btnGonderClick(t());

        EXPECT_EQ(printer.take(),
                  kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Kofte" + dots(25) + "    1"}));
        EXPECT_TRUE(queued_names().isEmpty());

        // A third send finds nothing queued, so an empty take shows the ticket went out only once.
        btnGonderClick(t());
        EXPECT_TRUE(printer.take().isEmpty()) << "printed once";
    }
}

// A failed kitchen ticket is that ticket's failure alone: the return ticket of
// another department prints in the same send, and the failed rows wait for the next.
TEST_F(KitchenSend, FailedTicketStopsNoOtherTicketOfTheSend)
{
    // Tatli goes to YOK, whose folder is missing, while the Bar return has a working printer.
    route("Tatli", "YOK");
    add({.name = "Sutlac", .department = "Tatli"});
    add({.name = "Ayran", .department = "Bar", .iade = 1});

    // The send runs through handle, which must report true.
    EXPECT_TRUE(t().handle([&] { btnGonderClick(t()); }));

    EXPECT_EQ(printed("bar"), return_bytes("P.O.S.:Salon", "Garson: Ali Masa:7", {"Ayran" + dots(25) + "    1"}));
    EXPECT_EQ(queued_names(), QStringList{"Sutlac"});
    // The notice names the printer by its routing text YOK.
    EXPECT_EQ(tt.ui.notices.sentences(), QStringList{"YOK yazıcısı yazdırmadı."});
    EXPECT_EQ(tt.ui.busy_depth, 0);

    // Creating the folder makes YOK writable, so the next send prints the waiting row.
    ASSERT_TRUE(QDir().mkpath(printers.filePath("offline")));
    btnGonderClick(t());

    EXPECT_EQ(file_bytes(printers.filePath("offline/printer.prn")),
              kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Sutlac" + dots(25) + "    1"}));
    EXPECT_TRUE(queued_names().isEmpty());
    // The notice goes away once that printer prints again.
    EXPECT_TRUE(tt.ui.notices.sentences().isEmpty());
}

// Three departments whose network printers never accept a connection: the
// send waits for them together, one timeout in all; every ticket's rows stay
// queued and each failed ticket has its line in the error log.
TEST_F(KitchenSend, DeadPrintersOfThreeDepartmentsCostOneTimeout)
{
    // None of the three accepts a connection. With printer_timeout at 1 s, waiting for them
    // together keeps the send under 2 s where three waits in a row would not.
    SilentPrinter silent[3];
    const QStringList departments = {"Izgara", "Kahve", "Tatli"}; // in the order of the send
    for (int i = 0; i < 3; ++i) {
        route(departments[i], silent[i].address());
        add({.name = "Item " + departments[i], .department = departments[i]});
    }
    add({.name = "Ayran", .department = "Bar"});

    QElapsedTimer elapsed;
    elapsed.start();
    btnGonderClick(t());
    EXPECT_LT(elapsed.elapsed(), 2000) << "printer timeout 1 s + 1 s";

    EXPECT_EQ(queued_names(), (QStringList{"Item Izgara", "Item Kahve", "Item Tatli"}));
    EXPECT_EQ(printed("bar"), kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Ayran" + dots(25) + "    1"}));
    // One log line for each failed ticket, in send order, each naming the printer address and the
    // timeout.
    const QStringList log = QString::fromUtf8(file_bytes(t().log.path())).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 3) << log.join('\n').toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(log[i].contains("siparis.txt not printed: cannot open printer \"" + silent[i].address()))
            << log[i].toStdString();
        EXPECT_TRUE(log[i].contains("timed out")) << log[i].toStdString();
    }
}

// A printer device that is not plugged in (its folder exists): no ticket ever
// becomes a plain file there, and the rows of a ticket that did not print stay
// queued. The food ticket goes to that device too (station setting LP0).
class MissingDevice : public KitchenFixture {
protected:
    // The station's tumyaz is LP0, so the food ticket also goes to the missing device.
    MissingDevice() : KitchenFixture("LP0") {}
};

TEST_F(MissingDevice, IsNeverCreatedAndTheRowsOfItsTicketStay)
{
    const struct {
        const char* what;
        Item item; // its department Tatli prints on the missing device
        QStringList queued_after;
        QString spool_file;
    } cases[] = {
        {"kitchen ticket", {.name = "Sutlac", .department = "Tatli"}, {"Sutlac"}, "siparis.txt"},
        {"return ticket", {.name = "Sutlac", .department = "Tatli", .iade = 1}, {"Sutlac"}, "iade.txt"},
        {"food ticket", {.name = "Corba", .category = "Yiyecek"}, {}, "abiyer.txt"},
    };
    // Every case routes Tatli to LP0 and clears the queue before adding its item.
    route("Tatli", "LP0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM Q_master_delete");
        QFile::remove(t().log.path());
        add(c.item);

        btnGonderClick(t());

        EXPECT_FALSE(QFile::exists(device()));
        EXPECT_EQ(queued_names(), c.queued_after);
        const QString log = QString::fromUtf8(file_bytes(t().log.path()));
        // The log line names the spool file, the routing text and the device path.
        EXPECT_TRUE(
            log.contains(c.spool_file + " not printed: cannot open printer \"LP0\" (" + device() + "): no such device"))
            << log.toStdString();
    }
}

class FoodTicket : public KitchenFixture {
protected:
    // tumyaz FOOD sends the food ticket to food.prn.
    FoodTicket() : KitchenFixture("FOOD") {}
};

TEST_F(FoodTicket, ListsTheFoodItemsOnlyAndComesFirst)
{
    add({.name = "Ayran", .department = "Bar"});
    const qint64 soup =
        add({.name = "Mercimek Corbasi", .group_order = 2, .options = "Limonlu", .category = "Yiyecek"});
    // Sutlac is food but has no routing, so it stays queued and is not on the food ticket.
    add({.name = "Sutlac", .department = "Tatli", .category = "Yiyecek"}); // no printer routing
    // A food return goes on a return ticket at Izgara, not on the food ticket. Izgara is routed
    // after the rows are added, and the routing is read at send time.
    add({.name = "Kofte", .department = "Izgara", .category = "Yiyecek", .iade = 1});
    route("Izgara", "IZGARA");

    btnGonderClick(t());

    QStringList food{control({0x1B, 0x21, 0x12}),
                     "         *** S I P A R I S ***",
                     "",
                     control({0x1B, 0x21, 0x10}),
                     "Garson: Ali Masa:7--2",
                     control({0x1B, 0x21, 0x0E}),
                     "Sira  :" + QString::number(soup),
                     "P.O.S.:Salon",
                     "Tarih Saat:" + kDate + " / " + kTime,
                     kListHeader,
                     kListRule,
                     "Mercimek Corbasi" + dots(19) + "    1",
                     "+ Limonlu",
                     "",
                     "",
                     "",
                     control({0x1B, 0x21}),
                     control({0x1B}),
                     control({0x1B, 0x69}),
                     control({0x1B, 0x43, 0x03, 0x02, 0x03}),
                     "",
                     "",
                     control({0x1B, 0x70, 0x30, 0x64}),
                     control({0x1B, 0x70, 0x31, 0x64})};
    EXPECT_EQ(printed("food"), bytes_of(food));
    EXPECT_EQ(spool("abiyer.txt"), bytes_of(food));
    EXPECT_EQ(printed("bar"), kitchen_bytes("P.O.S.:Salon Masa:7--2", "Garson: Ali", {"Ayran" + dots(25) + "    1"}));
    // The soup also prints once on its department's own ticket.
    EXPECT_EQ(printed("mutfak").count("Mercimek Corbasi"), 1);
    EXPECT_EQ(printed("izgara"), return_bytes("P.O.S.:Salon", "Garson: Ali Masa:7", {"Kofte" + dots(25) + "    1"}));
    EXPECT_EQ(queued_names(), QStringList{"Sutlac"});
}

// A ticket that failed in an earlier send stops neither the food ticket nor the
// department tickets of the next one.
TEST_F(FoodTicket, AnEarlierFailedTicketStopsNoLaterSend)
{
    // The first send fails at YOK and leaves Sutlac queued.
    route("Tatli", "YOK");
    add({.name = "Sutlac", .department = "Tatli"});
    btnGonderClick(t());
    ASSERT_EQ(queued_names(), QStringList{"Sutlac"});

    add({.name = "Mercimek Corbasi", .category = "Yiyecek"});
    EXPECT_TRUE(t().handle([&] { btnGonderClick(t()); }));

    EXPECT_EQ(printed("food").count("Mercimek Corbasi"), 1);
    EXPECT_EQ(printed("mutfak").count("Mercimek Corbasi"), 1);
    EXPECT_EQ(queued_names(), QStringList{"Sutlac"});
    // The soup's order line is marked sent even though Sutlac is still waiting.
    EXPECT_EQ(db().first("SELECT yaz FROM Q_master_detay WHERE ReceteAdi = 'Mercimek Corbasi'").text("yaz"), "1");
}

TEST(FoodTicketSwitch, NoFoodTicketWhenTheStationHasNoPrinterForIt)
{
    // "0", empty and blank tumyaz all mean no food ticket. Each case builds its own terminal and
    // printer folder.
    for (const QString tumyaz : {"0", "", "   "}) {
        SCOPED_TRACE(tumyaz.toStdString());
        StationConfig station = TestTerminal::default_station();
        station.tumyaz = tumyaz;
        QTemporaryDir printers;
        Settings settings;
        settings.printer_aliases.insert("MUTFAK", "file:" + printers.filePath("mutfak.prn"));
        TestTerminal tt(station, settings);
        tt.sql("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet, category, department, gndr, iade)"
               " VALUES ('Salon', '7', 'Corba', 1, 'Yiyecek', 'Mutfak', 'gonder', 0)");
        tt.sql("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES ('Salon', 'Mutfak', 'MUTFAK')");
        tt.t().selection.hall = "Salon";
        tt.t().selection.table = "7";

        btnGonderClick(tt.t());

        EXPECT_FALSE(QFile::exists(tt.database.path("abiyer.txt")));
        // No ticket failed, so no log file is written.
        EXPECT_FALSE(QFile::exists(tt.t().log.path()));
    }
}

// The bill's check for unsent kitchen items looks at every department of the table.
TEST_F(KitchenSend, ItemsWaitInAnyDepartmentWithAPrinter)
{
    // kitchen_items_waiting is true only for a non-return item of the selected table in a
    // department with a routing row. The last two cases put a department before Mutfak ("Bar" and
    // "Aaa Tatli" both sort earlier) whose entries do not count. The check must still find Kofte
    // behind it.
    const struct {
        const char* what;
        std::vector<Item> queue;
        bool waiting;
    } cases[] = {
        {"empty queue", {}, false},
        {"a return only", {{.name = "Ayran", .department = "Bar", .iade = 1}}, false},
        {"department without a printer", {{.name = "Sutlac", .department = "Tatli"}}, false},
        {"new item behind a department listed first with a return only",
         {{.name = "Ayran", .department = "Bar", .iade = 1}, {.name = "Kofte", .department = "Mutfak"}},
         true},
        {"new item behind a department listed first without a printer",
         {{.name = "Baklava", .department = "Aaa Tatli"}, {.name = "Kofte", .department = "Mutfak"}},
         true},
    };
    for (const auto& c : cases) {
        db().exec("DELETE FROM Q_master_delete");
        for (const Item& item : c.queue)
            add(item);
        // Table 8's item is added in every case and must never make the answer true.
        add({.name = "Kola"}, "Salon", "8"); // another table's item never counts

        EXPECT_EQ(kitchen_items_waiting(t()), c.waiting) << c.what;
    }
}

} // namespace
