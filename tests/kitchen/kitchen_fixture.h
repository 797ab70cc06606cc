#pragma once

#include "fixture_rows.h"
#include "printed_bytes.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"
#include "test_terminal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quil::test {

// A table "7" in the hall "Salon" with waiter Ali and two covers, and printer
// names as the shared database holds them (MUTFAK, BAR, IZGARA, FOOD) mapped to files in
// a temporary folder. YOK names a printer file in a folder that does not exist (yet),
// LP0 a device that is not plugged in. Printers give up after one second.
class KitchenFixture : public ::testing::Test {
protected:
    explicit KitchenFixture(const QString& tumyaz = QStringLiteral("0")) : tt(station(tumyaz), settings(printers))
    {
        add_hall(tt, "Salon", {{"ask_mrs", 1}});
        add_table(tt, "Salon", "7", 1, {{"pax", 2}, {"waiter", "Ali"}});
        route("Mutfak", "MUTFAK");
        route("Bar", "BAR");
        select_table("Salon", "7");
    }

    static StationConfig station(const QString& tumyaz)
    {
        StationConfig s = TestTerminal::default_station();
        s.tumyaz = tumyaz;
        return s;
    }

    static Settings settings(const QTemporaryDir& folder)
    {
        Settings s;
        for (const char* name : {"MUTFAK", "BAR", "IZGARA", "FOOD"})
            s.printer_aliases.insert(name, "file:" + folder.filePath(QString::fromLatin1(name).toLower() + ".prn"));
        s.printer_aliases.insert("YOK", "file:" + folder.filePath("offline/printer.prn"));
        s.printer_aliases.insert("LP0", folder.filePath("lp0"));
        s.printer_timeout = 1;
        return s;
    }

    void route(const QString& department, const QString& printer, const QString& hall = "Salon")
    {
        insert_row(tt, "Q_Admin_Details", {{"hall_name", hall}, {"DEPARTMENT", department}, {"PRNT_PATH", printer}});
    }

    void select_table(const QString& hall, const QString& table)
    {
        t().selection.hall = hall;
        t().selection.table = table;
        load_table_row(t());
    }

    struct Item {
        QString name;
        QVariant quantity = 1;
        QString department = "Mutfak";
        int group_order = 1; // articel_id
        QString options;
        QString category = "Icecek";
        int iade = 0;
        QString waiter = "Ali";
    };

    // An order line with its queue row sharing one line code, as order entry
    // leaves them (a return gets its queue row only, as the cash desk writes it).
    // Returns the queue row's key.
    qint64 add(const Item& item, const QString& hall = "Salon", const QString& table = "7")
    {
        const qint64 sil = ++line_code_;
        if (item.iade == 0)
            tt.sql("INSERT INTO Q_master_detay (hall_name, masa, ReceteAdi, department, adet, yaz, sil, waiter)"
                   " VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
                   {hall, table, item.name, item.department, item.quantity, sil, item.waiter});
        tt.sql("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, ozellik, adet, category, department, gndr,"
               " iade, sil, articel_id) VALUES (?, ?, ?, ?, ?, ?, ?, 'gonder', ?, ?, ?)",
               {hall, table, item.name, item.options, item.quantity, item.category, item.department, item.iade, sil,
                item.group_order});
        return db().first("SELECT MAX(QT_ID) AS id FROM Q_master_delete").value("id").toLongLong();
    }

    QStringList queued_names()
    {
        QStringList names;
        for (const Row& row : db().select("SELECT ReceteAdi FROM Q_master_delete ORDER BY QT_ID"))
            names << row.text("ReceteAdi");
        return names;
    }

    QString printer_file(const QString& name) const { return printers.filePath(name + ".prn"); }
    QString device() const { return printers.filePath("lp0"); }
    // The bytes a printer received ("" when nothing was written there).
    QByteArray printed(const QString& name) const { return file_bytes(printer_file(name)); }
    QByteArray spool(const QString& name) const { return file_bytes(tt.database.path(name)); }

    Terminal& t() { return tt.t(); }
    Database& db() { return tt.database.db(); }

    QTemporaryDir printers;
    TestTerminal tt;

private:
    qint64 line_code_ = 100;
};

} // namespace quil::test
