#pragma once

#include <QColor>

class QDialog;

namespace quil {

class Notices;

// Draws the strips every screen shows above its own controls, the same on every
// screen:
// - where screens have no title bar (a kiosk station, QUIL_FULL_SCREEN=1), what the
//   title bar showed: the screen's caption and, on a screen the window's close box
//   leaves, a close as large as a key that closes the window as the box does;
// - the red strip while the database server is out of reach;
// - the notice strip: what did not happen (notices.h).
// The strips take the top of the screen; its own layout keeps the rest. Called
// once, at the end of each screen's constructor.
void frame_screen(QDialog* screen, Notices& notices);

// The notice strip's background: lists mark in it the lines a notice speaks of.
inline const QColor kNoticeBackground(0xff, 0xe0, 0x82);

// Whether screens go without a title bar: full screen on a kiosk station.
bool screens_full_screen();

} // namespace quil
