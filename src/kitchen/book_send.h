#pragma once

namespace quil {

class Terminal;

// "Gönder" while the server is out of reach: the selected table's lines waiting in
// the station's order book print as the kitchen send prints them (one ticket per
// department with printer routing, in the same order and with the same bytes), each
// marked in the book as handed to the printer before it goes and as printed once the
// printer took it. A ticket the printer did not take leaves its lines waiting.
void send_book_to_kitchen(Terminal& t);

} // namespace quil
