#include "tools/probe_sale.h"

#include "core/error.h"
#include "orders/order_entry.h"
#include "payment/bill_closing.h"
#include "terminal/terminal.h"

namespace quil {

namespace {

// The waiter the probe's lines and journal rows carry.
const QString kProbeWaiter = QStringLiteral("quil-db");

// A terminal's Ui that shows nothing: every prompt is cancelled, and what the
// terminal would have said is kept to tell why the sale stopped.
class SilentUi : public Ui {
public:
    QStringList said;

    void message(const QString& text, const QString&, Icon) override { said << text; }
    int task_dialog(const TaskDialog& dialog) override
    {
        said << dialog.instruction;
        return 0;
    }
    void set_busy(bool) override {}
    std::optional<QString> run_prompt(PromptMode) override { return std::nullopt; }
    std::optional<QString> run_amount_entry() override { return std::nullopt; }
    void show_screen(Screen) override {}
    void grid_changed() override {}
};

// Selects the first item of the hall's groups that sells at a price of its own;
// false when the hall has none.
bool select_priced_item(OrderEntry& entry)
{
    for (int group = 0; group < entry.groups().size(); ++group) {
        entry.select_group(group);
        for (int item = 0; item < entry.items().size(); ++item) {
            const Row& row = entry.items()[item];
            if (row.number(QStringLiteral("URUN")) == 1 && row.money(QStringLiteral("SFIYAT")) > Money()) {
                entry.select_item(item);
                return true;
            }
        }
    }
    return false;
}

// Runs one act of the sale; a refused statement is named with the act.
template <typename Act> auto act(const QString& what, Act run)
{
    try {
        return run();
    } catch (const ConnectionLost&) {
        throw;
    } catch (const Error& e) {
        throw Error(what + QStringLiteral(": ") + e.message());
    }
}

} // namespace

QString sell_on_probe_table(Database& db, const StationConfig& station, const QString& hall, const QString& table)
{
    SystemClock clock;
    SilentUi ui;
    Terminal t(db, station, Settings{}, clock, ui, ErrorLog(ErrorLog::default_path(), clock));
    t.selection.hall = hall;
    t.selection.table = table;
    t.prompt_user.username = kProbeWaiter;
    t.order_waiter = kProbeWaiter;

    OrderEntry entry(t);
    entry.show();
    if (!select_priced_item(entry))
        return QStringLiteral("hall '%1' has no item with a price to add").arg(hall);
    const QString item = entry.item();
    entry.press_key(QStringLiteral("1"));
    if (!act(QStringLiteral("the add of '%1'").arg(item), [&] { return entry.add(); }))
        return QStringLiteral("the add of '%1' stopped: %2").arg(item, ui.said.join(QStringLiteral("; ")));

    const Rows payments = payment_types(db);
    if (payments.isEmpty())
        return QStringLiteral("no payment type in Q_odemetipi for the payment screen");
    const QString payment = payments.front().text(QStringLiteral("odemetipi"));
    if (!act(QStringLiteral("the closing"), [&] { return post_closing(t, payment); }))
        return QStringLiteral("the closing found nothing to close");
    return {};
}

} // namespace quil
