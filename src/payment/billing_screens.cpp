/*
 * Builds the billing dialogs once and wires them into QtUi: three become registered screens, and
 * the amount entry is reached through a runner that calls its run().
 */
#include "payment/billing_screens.h"

#include "payment/carisec_frm.h"
#include "payment/hizlihesap_frm.h"
#include "payment/indt_frm.h"
#include "payment/yenimusteri_frm.h"
#include "widgets/qt_ui.h"

namespace quil {

void create_billing_screens(Terminal& t, QtUi& ui, QWidget* parent)
{
    auto* customers = new carisec_frm(t, parent);
    ui.register_screen(Screen::carisec_frm, customers);
    auto* amount_entry = new indt_frm(t, parent);
    // The lambda keeps a raw pointer; the dialog lives as long as its Qt parent.
    ui.set_amount_entry_runner([amount_entry] { return amount_entry->run(); });
    ui.register_screen(Screen::hizlihesap_frm, new hizlihesap_frm(t, parent));
    // The new-customer screen opens over the customer selection.
    ui.register_screen(Screen::yenimusteri_frm, new yenimusteri_frm(t, customers));
}

} // namespace quil
