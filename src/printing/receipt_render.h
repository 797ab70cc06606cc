#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace quil {

class CodePage;

// A picture of the paper an 80 mm ESC/POS thermal printer makes of a byte stream
// (a spool file, or what a printer path received): 576 dots across, font A
// 12 x 24 dots (48 columns), font B 9 x 17 dots (64 columns).
namespace receipt {

constexpr int kPaperDots = 576;
constexpr int kLineSpacing = 30;

struct Style {
    bool font_b = false;
    bool emphasized = false;
    bool underline = false;
    bool reverse = false;
    int width = 1; // character size multipliers
    int height = 1;
    bool operator==(const Style&) const = default;
};

struct Segment {
    QString text;
    Style style;
};

enum class Align {
    Left,
    Center,
    Right
};

struct PaperLine {
    enum class Kind {
        Text,  // one printed line, possibly empty
        Feed,  // paper fed without printing
        Cut,   // the cutter
        Event, // prints nothing: a drawer pulse, a reverse feed
    };
    Kind kind = Kind::Text;
    QList<Segment> segments; // Text
    Align align = Align::Left;
    int spacing = kLineSpacing; // Text: the feed after the line, at least its height
    int feed_dots = 0;          // Feed
    QString note;               // Feed, Cut, Event: what happened
    QStringList codes;          // Text: codes in the line that the printer does not know
};

// What the printer makes of the bytes. Text bytes are read in `code_page`.
QList<PaperLine> decode(QByteArrayView bytes, const CodePage& code_page);

// Dots down the paper that a line takes.
int line_height(const PaperLine& line);

// The paper with, beside it, notes for what prints nothing (cuts, drawer pulses,
// feeds, unknown codes). Needs a QGuiApplication for the fonts.
QImage render(const QList<PaperLine>& lines);

} // namespace receipt

} // namespace quil
