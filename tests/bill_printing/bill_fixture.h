#pragma once

#include "fixture_rows.h"
#include "printed_bytes.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "test_terminal.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace quil::test {

// One hall ("Bahçe") with one table ("5", bill number 12) whose bill printer and
// second printer are files in the test folder, reached through printer aliases;
// the station user is "KASA".
class BillTest : public ::testing::Test {
protected:
    static StationConfig station()
    {
        StationConfig config = TestTerminal::default_station();
        config.gar = QStringLiteral("KASA");
        return config;
    }

    BillTest()
    {
        Settings settings;
        settings.printer_aliases = {{"BILL", "file:" + tt.database.path("bill.prn")},
                                    {"SLIP", "file:" + tt.database.path("slip.prn")}};
        tt.terminal = std::make_unique<Terminal>(tt.database.db(), station(), settings, tt.clock, tt.ui,
                                                 ErrorLog(tt.database.path("quil.error.log"), tt.clock));
        add_hall(tt, kHall,
                 {{"which_port", "BILL"},
                  {"which_portad", "SLIP"},
                  {"which_prnt", 1},
                  {"caption3", ""},
                  {"adisyonyaz", 0},
                  {"cariadres", 0},
                  {"DVZ", 0},
                  {"malifis", 0},
                  {"onodeme", 0}});
        add_table(tt, kHall, kTable, 1, {{"pax", 2}, {"waiter", "Ahmet"}, {"Adsno", 12}});
        t().selection.hall = kHall;
        t().selection.table = kTable;
        t().selection.bill_number = "12";
        t().selection.discount.reset();
        t().selection.service_percent = "0";
        t().selection.customer = "";
    }

    Terminal& t() { return tt.t(); }
    void sql(const QString& statement, const QVariantList& params = {}) { tt.sql(statement, params); }

    // Sets columns of the hall's settings row or of the table's row.
    void hall(const QString& column, const QVariant& value)
    {
        sql(QString("UPDATE Q_Admin SET %1 = ? WHERE hall_name = ?").arg(column), {value, kHall});
    }
    void table(const QString& column, const QVariant& value)
    {
        sql(QString("UPDATE Q_master_table SET %1 = ? WHERE hall_name = ? AND Masa = ?").arg(column),
            {value, kHall, kTable});
    }

    void add_item(const QString& name, double quantity, double amount, const QString& code = "X")
    {
        sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteKodu, ReceteAdi, adet, total, yaz, fatura) "
            "VALUES (?, ?, ?, ?, ?, ?, 1, 'YEMEK')",
            {kHall, kTable, code, name, quantity, amount});
    }
    void add_customer(const QString& name, const QString& phone, const QString& address)
    {
        sql("INSERT INTO Q_Customer (HESADI, Telefon, Adres) VALUES (?, ?, ?)", {name, phone, address});
        table("HESADI", name); // the table reload takes the customer from its row
        t().selection.customer = name;
    }
    void add_rate(const QString& code, double rate, const QString& date = "13.12.2026")
    {
        sql("INSERT INTO kur (kurdate, kisa, tlsat) VALUES (?, ?, ?)", {date, code, rate});
    }
    // A line waiting for the kitchen in `department`, which has a printer.
    void add_waiting_line(const QString& department)
    {
        sql("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES (?, ?, 'KITCHEN')",
            {kHall, department});
        sql("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet, department, gndr, iade) "
            "VALUES (?, ?, 'Ayran', 1, ?, 'gonder', 0)",
            {kHall, kTable, department});
    }

    // What the main screen holds after the table was selected.
    void select_table() { load_table_row(t()); }

    QString table_text(const QString& column)
    {
        return t()
            .db.first("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?", {kHall, kTable})
            .text(column);
    }

    QByteArray file(const QString& name)
    {
        QFile f(tt.database.path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& name) { return QFile::exists(tt.database.path(name)); }
    QByteArray printed() { return file("bill.prn"); }

    // Points at the first differing line, then compares the whole job.
    static void expect_lines(const QStringList& actual, const QStringList& expected)
    {
        for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
            if (actual[i] != expected[i]) {
                ADD_FAILURE() << "first difference at line " << i + 1 << ": " << ::testing::PrintToString(actual[i])
                              << ", expected " << ::testing::PrintToString(expected[i]);
                break;
            }
        }
        EXPECT_EQ(actual, expected);
    }

    static QString sp(int n) { return QString(n, ' '); }
    static QString esc(std::initializer_list<int> bytes)
    {
        QString line;
        for (int b : bytes)
            line += QChar(b);
        return line;
    }
    // The lines as the printer gets them: the spool file is read back line by line,
    // so a CR or LF inside a line (the mode byte of ESC ! 10) starts a new line.
    static QStringList at_printer(const QStringList& lines)
    {
        QStringList out;
        for (QString line : lines)
            out += line.replace("\r\n", "\n").replace('\r', '\n').split('\n');
        return out;
    }

    static inline const QString kHall = QStringLiteral("Bahçe");
    static inline const QString kTable = QStringLiteral("5");

    static inline const QString S42 = "-------------------   ----          ------";
    static inline const QString S40 = "-------------------   ----        ------";
    static inline const QString S48 = "-------------------        ----           ------";
    static inline const QString S35 = "------------------- ---- ----------";
    static inline const QString H40 = "URUN ADI              ADET" + QString(9, ' ') + "TUTAR";
    static inline const QString H48 = "URUN ADI                   ADET" + QString(12, ' ') + "TUTAR";
    static inline const QString H35 = "URUN ADI          ADET" + QString(8, ' ') + "TUTAR";
    static inline const QString Thanks13 = QString(13, ' ') + "Tesekkur Ederiz";
    static inline const QString Thanks12 = QString(12, ' ') + "Tesekkur Ederiz";

    TestTerminal tt;
};

} // namespace quil::test
