/*
 * Creates the order entry dialog and its options dialog under one parent and registers both as
 * maximized screens. The options dialog edits the same ItemOptions that the order entry opens and
 * reads.
 */
#include "orders/order_screens.h"

#include "orders/ekle_frm.h"
#include "orders/oz_ekle_frm.h"
#include "widgets/qt_ui.h"

namespace quil {

void create_order_screens(Terminal& t, QtUi& ui, QWidget* parent)
{
    auto* order_entry = new ekle_frm(t, parent);
    auto* options = new oz_ekle_frm(t, order_entry->entry().options(), parent);
    ui.register_screen(Screen::ekle_frm, order_entry, QtUi::Sizing::Maximized);
    ui.register_screen(Screen::oz_ekle_frm, options, QtUi::Sizing::Maximized);
}

} // namespace quil
