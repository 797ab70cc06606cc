#pragma once

class QWidget;

namespace quil {

class QtUi;
class Terminal;

// Creates the amount-entry, customer selection, new-customer and payment screens
// once and registers them with the Ui.
void create_billing_screens(Terminal& t, QtUi& ui, QWidget* parent);

} // namespace quil
