#pragma once

#include "fixture_rows.h"
#include "printed_bytes.h"
#include "store/schema.h"
#include "tables/grid.h"
#include "tables/table_selection.h"
#include "terminal/terminal.h"
#include "test_terminal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace quil::test {

// The hall "Salon" with its bill printer (BILL), second printer (SLIP) and kitchen
// printers (MUTFAK, BAR) as files in a temporary folder, and the station user "Kasa 1".
// Tables, lines, customers and items are added by each test.
struct BillingFixture {
    BillingFixture() : tt(station(), printer_settings(printers)) { t().selection.hall = kHall; }

    static StationConfig station()
    {
        StationConfig config = TestTerminal::default_station();
        config.gar = "Kasa 1";
        return config;
    }

    static Settings printer_settings(const QTemporaryDir& folder)
    {
        Settings s;
        for (const char* name : {"BILL", "SLIP", "MUTFAK", "BAR"})
            s.printer_aliases.insert(name, "file:" + folder.filePath(QString::fromLatin1(name).toLower() + ".prn"));
        return s;
    }

    Terminal& t() { return tt.t(); }
    Database& db() { return tt.database.db(); }
    void sql(const QString& statement, const QVariantList& params = {}) { tt.sql(statement, params); }

    // Inserts one row; the map's keys are the columns (the table's defaults fill the rest).
    void insert(const QString& table, const QVariantMap& columns) { insert_row(db(), table, columns); }

    // The hall with the fixture's printers: bills on BILL (layout 1), second copies on SLIP.
    void add_hall(const QVariantMap& columns = {}, const QString& hall = kHall)
    {
        test::add_hall(db(), hall,
                       with_defaults(columns, {{"which_port", "BILL"}, {"which_portad", "SLIP"}, {"which_prnt", 1}}));
    }

    // A free table; its place in the grid is its number unless `columns` says otherwise.
    void add_table(const QString& masa, const QVariantMap& columns = {}, const QString& hall = kHall)
    {
        test::add_table(db(), hall, masa, masa.toInt(), columns);
    }

    // An order line, sent to the kitchen unless `columns` says otherwise.
    void add_line(const QString& masa, const QString& name, double quantity, double total, QVariantMap columns = {},
                  const QString& hall = kHall)
    {
        const QVariantMap defaults = {{"ReceteKodu", ""},
                                      {"ozellik", ""},
                                      {"categori", "Yiyecek"},
                                      {"department", "Mutfak"},
                                      {"mal", 0},
                                      {"bfiyat", quantity ? total / quantity : 0},
                                      {"yaz", 1},
                                      {"fatura", "YEMEK"},
                                      {"waiter", "Ali"},
                                      {"sil", ++line_code_}};
        columns = with_defaults(columns, defaults);
        columns.insert("hall_name", hall);
        columns.insert("masa", masa);
        columns.insert("ReceteAdi", name);
        columns.insert("adet", quantity);
        columns.insert("total", total);
        insert("Q_master_detay", columns);
    }

    // Selects the table as a touch on the grid leaves it: the selection with its row and lines.
    void select(const QString& masa, const QString& hall = kHall)
    {
        t().selection.hall = hall;
        t().selection.table = masa;
        reload_selected_table(t());
        rebuild_grid(t());
    }

    Row table_row(const QString& masa, const QString& hall = kHall)
    {
        return db().first("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?", {hall, masa});
    }
    QString table_text(const QString& masa, const QString& column) { return table_row(masa).text(column); }
    int count(const QString& sql, const QVariantList& params = {})
    {
        return db().first(sql, params).value("n").toInt();
    }
    int line_count(const QString& masa, const QString& table = "Q_master_detay")
    {
        return count(QString("SELECT COUNT(*) AS n FROM %1 WHERE masa = ? AND hall_name = ?").arg(table),
                     {masa, kHall});
    }
    // One text per row of `sql`: the named columns joined by "|".
    QStringList texts(const QString& sql, const QStringList& columns, const QVariantList& params = {})
    {
        QStringList out;
        for (const Row& row : db().select(sql, params)) {
            QStringList values;
            for (const QString& column : columns)
                values << row.text(column);
            out << values.join('|');
        }
        return out;
    }

    // Every row of every table (but `skip`), as text, to compare the whole database.
    QStringList snapshot(const QStringList& skip = {})
    {
        QStringList out;
        for (const TableDef& table : schema_tables()) {
            if (skip.contains(table.name))
                continue;
            QStringList rows;
            for (const Row& row : db().select("SELECT * FROM " + table.name)) {
                QStringList values;
                for (qsizetype i = 0; i < row.size(); ++i) {
                    const QVariant value = row.at(i);
                    values << row.name(i).toLower() + '=' +
                                  (value.isNull() ? QStringLiteral("<null>") : value_text(value));
                }
                rows << values.join('|');
            }
            rows.sort();
            out << table.name + ": " + rows.join(" / ");
        }
        return out;
    }

    QByteArray printed(const QString& printer) const { return file_bytes(printers.filePath(printer + ".prn")); }

    static inline const QString kHall = QStringLiteral("Salon");

    QTemporaryDir printers;
    TestTerminal tt;
    int line_code_ = 500;
};

} // namespace quil::test
