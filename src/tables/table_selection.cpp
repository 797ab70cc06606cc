#include "tables/table_selection.h"

#include "core/keypad.h"
#include "core/numbers.h"
#include "tables/bill_transfer.h"
#include "tables/grid.h"
#include "tables/time_of_day.h"
#include "terminal/hall_settings.h"
#include "terminal/table_queries.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

void reset_selection(WorkingFields& f)
{
    for (QString* field : {&f.odet1, &f.odet2, &f.ktp, &f.kuv_ed, &f.kuvtut_ed, &f.indoran_ed, &f.ind_ed, &f.servis_ed,
                           &f.toplam_ed, &f.servis_yuz, &f.ser_man})
        *field = QStringLiteral("0");
    for (QString* field : {&f.adi_ed, &f.cari_ed, &f.garsoncuk, &f.saat, &f.masano})
        field->clear();
}

// Time since arrival; an arrival that is no time keeps the last value shown.
void update_time_since_arrival(Terminal& t)
{
    const std::optional<int> arrival = seconds_of_day(t.f.saat);
    if (!arrival)
        return;
    const QTime now = t.clock.now().time();
    t.f.zaman = clock_text(elapsed_seconds(*arrival, now.hour() * 3600 + now.minute() * 60 + now.second()));
}

void load_occupied_table(Terminal& t)
{
    WorkingFields& f = t.f;
    const Row& table = load_table_row_with_queue(t);
    const double service_percent = table.empty() ? 0.0 : table.number(QStringLiteral("servpercent"));
    if (service_percent > 0) {
        double lines_total = 0;
        for (const Row& line : t.masadetay)
            lines_total += line.number(QStringLiteral("total"));
        f.servis_yuz = num::money(lines_total / 100 * service_percent);
    }
    f.adi_ed = table_text(table, QStringLiteral("Adsno"));
    f.ktp = table_text(table, QStringLiteral("kuv_tut"));
    f.kuv_ed = table_text(table, QStringLiteral("pax"));
    f.cari_ed = table_text(table, QStringLiteral("HESADI"));
    f.garsoncuk = table_text(table, QStringLiteral("waiter"));
    f.saat = table_text(table, QStringLiteral("gelissaat"));
    f.indoran_ed = table_text(table, QStringLiteral("indpercent"));
    f.servis_ed = table_text(table, QStringLiteral("servpercent"));
    f.garson = table_text(table, QStringLiteral("waiter"));
    f.ser_man = table_text(table, QStringLiteral("manser"));
    f.ind_ed = table_money(table, QStringLiteral("indtotal"));
    f.toplam_ed = table_money(table, QStringLiteral("subtotal"));
    f.odet1 = table_money(table, QStringLiteral("on_odeme"));
    const QString advance = table_text(table, QStringLiteral("on_odeme"));
    if (!advance.isEmpty() && advance != QLatin1String("0"))
        f.odet2 = num::money(table.number(QStringLiteral("subtotal")) - table.number(QStringLiteral("on_odeme")));
    update_send_and_bill(t);
    update_time_since_arrival(t);
}

void open_free_table(Terminal& t)
{
    const std::optional<QString> answer = t.ui.run_prompt(PromptMode::WaiterCode);
    // A waiter code "0" (no covers asked) reads as a refusal too.
    if (!answer || *answer == kKeypadRest) {
        t.f.masano.clear();
        return;
    }
    const HallSettings hall = HallSettings::load(t);
    const double price = hall.kuverfiyat;
    // Without the covers question the table gets one cover at the price of one.
    QString covers = QStringLiteral("1");
    if (hall.kuversor)
        covers = *answer;
    const double cover_count = num::parse(covers);
    t.db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, pax = ? WHERE Masa = ? AND hall_name = ?"),
              {price * cover_count, cover_count, t.f.masano, t.f.pos_ed});
    t.ui.show_screen(Screen::ekle_frm);
}

} // namespace

void gridClickCell(Terminal& t, int column, int row)
{
    reset_selection(t.f);
    t.f.masano = cell_table_number(t.grid, column, row);
    if (!t.f.edtmasa.isEmpty() && !t.f.masano.isEmpty()) {
        masatransfer(t);
        return;
    }
    const bool has_lines = !load_order_lines(t).isEmpty();
    if (t.f.masano.isEmpty())
        return;
    if (has_lines)
        load_occupied_table(t);
    else
        open_free_table(t);
}

void gridDblClickCell(Terminal& t)
{
    if (t.f.masano.isEmpty())
        return;
    if (HallSettings::load(t).ask_waiter_pwd) {
        // A waiter code "0" reads as a refusal too.
        const std::optional<QString> answer = t.ui.run_prompt(PromptMode::WaiterReopen);
        if (!answer || *answer == kKeypadRest)
            return;
    }
    t.ui.show_screen(Screen::ekle_frm);
}

void btn1Click(Terminal& t)
{
    if (!t.f.masano.isEmpty())
        t.ui.show_screen(Screen::detayfrm);
}

} // namespace quil
