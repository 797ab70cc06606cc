#pragma once

class QWidget;

namespace quil {

class QtUi;
class Terminal;

// Creates the order entry and options screens once and registers them with the Ui.
void create_order_screens(Terminal& t, QtUi& ui, QWidget* parent);

} // namespace quil
