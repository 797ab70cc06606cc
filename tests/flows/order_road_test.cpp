#include "bill_printing/bill_print.h"
#include "orders/order_entry.h"
#include "printed_bytes.h"
#include "store/demo_data.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "test_terminal.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

// The demo restaurant with its printers mapped to files of the test folder.
class OrderRoad : public ::testing::Test {
protected:
    OrderRoad() : tt(station(), printers()) { fill_demo_data(tt.database.db()); }

    static StationConfig station()
    {
        StationConfig s = TestTerminal::default_station();
        s.krkt = "1";
        return s;
    }
    Settings printers()
    {
        Settings s;
        for (const char* name : {"MUTFAK", "IZGARA", "BAR", "KASA", "FIS"})
            s.printer_aliases.insert(name, "file:" + printer_file(name));
        return s;
    }
    QString printer_file(const QString& name) const { return printers_.filePath(name.toLower() + ".prn"); }
    QByteArray printed(const QString& name) const { return file_bytes(printer_file(name)); }
    static int index_of(const Rows& rows, const QString& column, const QString& value)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].text(column) == value)
                return i;
        return -1;
    }

    // Opens table 9 (third cell of the second row) with waiter Ahmet and two covers,
    // orders two Izgara Köfte and an Ayran and sends them.
    void order_at_table_nine()
    {
        t().selection.hall = "Salon";
        rebuild_grid(t());
        tt.ui.on_prompt = [&](PromptMode mode) {
            if (mode == PromptMode::WaiterCode) {
                t().order_waiter = "Ahmet";
                t().prompt_user = {"Ahmet", "1111"};
            }
        };
        tt.ui.prompt_answers = {"2"}; // the waiter code passed, two covers
        tt.ui.on_screen[Screen::ekle_frm] = [&] {
            OrderEntry entry(t());
            entry.show();
            entry.select_group(index_of(entry.groups(), "GRUP", "Izgaralar"));
            entry.select_item(index_of(entry.items(), "ADI", "Izgara Köfte"));
            entry.press_key("2");
            ASSERT_TRUE(entry.add());
            entry.select_group(index_of(entry.groups(), "GRUP", "İçecekler"));
            entry.select_item(index_of(entry.items(), "ADI", "Ayran"));
            ASSERT_TRUE(entry.add());
            entry.send();
        };
        gridClickCell(t(), 2, 1);
        ASSERT_EQ(t().selection.table, "9    ");
    }
    Rows queue_of(const QString& table)
    {
        return t().db.select("SELECT * FROM Q_master_delete WHERE hall_name = 'Salon' AND masa = ?", {table});
    }
    QString bill_printed(const QString& table)
    {
        return t()
            .db.first("SELECT adisyaz FROM Q_master_table WHERE hall_name = 'Salon' AND Masa = ?", {table})
            .text("adisyaz");
    }

    QTemporaryDir printers_;
    TestTerminal tt;
    Terminal& t() { return tt.t(); }
};

} // namespace

TEST_F(OrderRoad, FreeTableToKitchenTicketAndBill)
{
    order_at_table_nine();

    // One ticket per department, the queue emptied, the bill's totals stored.
    EXPECT_TRUE(printed("IZGARA").contains("Izgara Kofte" + QByteArray(23, '.') + "    2"));
    EXPECT_TRUE(printed("BAR").contains("Ayran" + QByteArray(25, '.') + "    1")) << printed("BAR").toStdString();
    EXPECT_TRUE(queue_of("9").isEmpty());
    const Row table = t().db.first("SELECT * FROM Q_master_table WHERE hall_name = 'Salon' AND Masa = '9'");
    EXPECT_EQ(table.text("waiter"), "Ahmet");
    EXPECT_EQ(table.text("pax"), "2");
    EXPECT_EQ(table.text("total"), "320");
    EXPECT_EQ(table.text("subtotal"), "330"); // two covers at 5

    btnFisClick(t());
    const QByteArray bill = printed("KASA");
    EXPECT_TRUE(bill.contains("Izgara Kofte           2            300.00")) << bill.toStdString();
    EXPECT_TRUE(bill.contains("   GENEL   TOPLAM  :             330.00")) << bill.toStdString();
    EXPECT_EQ(bill_printed("9"), "1");
}

// The bar printer is out while table 9's order goes to the kitchen: its ticket
// waits in the queue, the waiter sees which printer failed, and the next bill,
// of table 3, prints at the first touch.
TEST_F(OrderRoad, AFailedKitchenTicketStopsNotTheNextBill)
{
    t().db.exec("UPDATE Q_Admin_Details SET PRNT_PATH = 'BAR-OUT' WHERE DEPARTMENT = 'BAR'");
    order_at_table_nine();
    EXPECT_TRUE(printed("IZGARA").contains("Izgara Kofte"));
    ASSERT_EQ(queue_of("9").size(), 1);
    EXPECT_EQ(queue_of("9").first().text("ReceteAdi"), "Ayran");
    EXPECT_EQ(tt.ui.notices.sentences(), QStringList{"BAR-OUT yazıcısı yazdırmadı."});

    gridClickCell(t(), 2, 0); // table 3: sent long ago, no bill yet
    ASSERT_EQ(t().selection.table, "3    ");
    tt.ui.messages.clear();
    EXPECT_TRUE(t().handle([&] { btnFisClick(t()); }));

    EXPECT_TRUE(tt.ui.messages.empty());
    EXPECT_TRUE(printed("KASA").contains("Adana Kebap")) << printed("KASA").toStdString();
    EXPECT_EQ(bill_printed("3"), "1");
    EXPECT_EQ(queue_of("9").size(), 1) << "the failed ticket still waits for the next send";
}
