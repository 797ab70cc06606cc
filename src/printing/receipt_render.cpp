/*
 * Turns a printer byte stream into a list of paper lines, then draws those lines as a picture. A
 * Decoder reads the bytes once. It keeps the current style, alignment and line spacing as state
 * that commands change. Printable bytes pass through the code page into styled segments of the
 * line being built. Feeds, cuts and drawer pulses first close that line and then add entries of
 * their own, while unknown or cut-off commands become codes on the current text line. render sums
 * line_height over all lines to size the image, then draws each line at a running top, with notes
 * in a gutter right of the paper.
 */
#include "printing/receipt_render.h"

#include "printing/code_page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace quil::receipt {

namespace {

constexpr int ESC = 0x1B;
constexpr int GS = 0x1D;
constexpr int FS = 0x1C;

// Dots a character cell takes: 12 across for font A or 9 for font B, times the multiplier; at
// width 2 font A takes 24 of the 576 dots, so 24 characters fit on a line.
int cell_width(const Style& s) { return (s.font_b ? 9 : 12) * s.width; }
int cell_height(const Style& s) { return (s.font_b ? 17 : 24) * s.height; }

// A byte as a note shows it: the character when printable, else two hex digits.
QString code_byte(int b)
{
    // Only 0x21 to 0x7E show as themselves; the space, control bytes and anything from 0x7F up
    // show as two uppercase hex digits, so 0x1B becomes "1B".
    if (b > 0x20 && b < 0x7F)
        return QString(QChar(b));
    return QStringLiteral("%1").arg(b, 2, 16, QChar('0')).toUpper();
}

// Plays the byte stream the way the printer does, line by line.
class Decoder {
public:
    // bytes_ is a view and code_page_ a reference, so both must outlive the decoder.
    Decoder(QByteArrayView bytes, const CodePage& code_page) : bytes_(bytes), code_page_(code_page) {}

    // take may read further parameter bytes itself, so the loop only sees the byte that starts
    // each command. A last line without LF is still closed if it holds text or codes. lines_ is
    // moved out.
    QList<PaperLine> run()
    {
        for (int b = next(); b >= 0; b = next())
            take(b);
        if (pending())
            end_line();
        return std::move(lines_);
    }

private:
    // Bytes come back as 0 to 255 and the end as -1, which every command handler checks to catch a
    // command cut off by the end.
    int next() { return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_++]) : -1; }

    // The parameter byte of a command; a command cut off by the end shows as a code.
    bool parameter(int* value, const QString& command)
    {
        *value = next();
        // A missing parameter is noted under the command's name, and the false result makes the
        // caller skip the setting.
        if (*value < 0)
            code(command);
        return *value >= 0;
    }

    // An LF closes the line even when this is false, so blank lines are kept; only the end of
    // input, feeds and cuts skip closing an empty line.
    bool pending() const { return !line_.segments.isEmpty() || !line_.codes.isEmpty(); }

    void take(int b)
    {
        switch (b) {
        case '\n':
            end_line();
            return;
        case '\r':
            return; // no automatic line feed: the LF prints
        case '\t':
            tab();
            return;
        case ESC:
            escape();
            return;
        case GS:
            group();
            return;
        case FS: {
            const int c = next();
            code(c < 0 ? QStringLiteral("FS") : QStringLiteral("FS ") + code_byte(c));
            return;
        }
        default:
            break;
        }
        // Control bytes not handled above, and DEL, print nothing and are noted; a byte the code
        // page maps to U+FFFD is noted the same way.
        if (b < 0x20 || b == 0x7F) {
            code(code_byte(b));
            return;
        }
        const char32_t c = code_page_.character(static_cast<unsigned char>(b));
        if (c == 0xFFFD)
            code(code_byte(b));
        else
            print(QString::fromUcs4(&c, 1));
    }

    void escape()
    {
        const int c = next();
        if (c < 0)
            return code(QStringLiteral("ESC"));
        int n = 0;
        switch (c) {
        // Resets style, alignment and spacing but leaves the partly built line and its used dots
        // as they are.
        case '@':
            style_ = {};
            align_ = Align::Left;
            spacing_ = kLineSpacing;
            return;
        case '!':
            // Bits: 0x01 font B, 0x08 emphasized, 0x10 double height, 0x20 double width, 0x80
            // underline. For example, 0x38 gives emphasized font A at 2 x 2. It also sets width
            // and height back to 1 or 2, undoing any larger GS ! size.
            if (parameter(&n, QStringLiteral("ESC !"))) {
                style_.font_b = n & 0x01;
                style_.emphasized = n & 0x08;
                style_.height = n & 0x10 ? 2 : 1;
                style_.width = n & 0x20 ? 2 : 1;
                style_.underline = n & 0x80;
            }
            return;
        case 'E':
            if (parameter(&n, QStringLiteral("ESC E")))
                style_.emphasized = n & 1;
            return;
        case '-':
            // Either low bit turns the underline on; thin and thick are drawn alike.
            if (parameter(&n, QStringLiteral("ESC -")))
                style_.underline = n & 3;
            return;
        case 'M':
            if (parameter(&n, QStringLiteral("ESC M")))
                style_.font_b = n & 1;
            return;
        case 'a':
            if (parameter(&n, QStringLiteral("ESC a")))
                align_ = (n & 3) == 1 ? Align::Center : (n & 3) == 2 ? Align::Right : Align::Left;
            return;
        case '2':
            spacing_ = kLineSpacing;
            return;
        case '3':
            if (parameter(&n, QStringLiteral("ESC 3")))
                spacing_ = n;
            return;
        case 'd':
            // Lines are converted to dots with the spacing in effect: ESC d 3 with spacing 30
            // feeds 90 dots.
            if (parameter(&n, QStringLiteral("ESC d")))
                feed(n * spacing_, QStringLiteral("feed %1 lines (ESC d)").arg(n));
            return;
        case 'J':
            if (parameter(&n, QStringLiteral("ESC J")))
                feed(n, QStringLiteral("feed %1 dots (ESC J)").arg(n));
            return;
        case 'e':
            // A reverse feed is only noted; the picture takes a mark's height and moves nothing
            // back.
            if (parameter(&n, QStringLiteral("ESC e")))
                mark(PaperLine::Kind::Event, QStringLiteral("reverse feed %1 lines (ESC e)").arg(n));
            return;
        case 'i':
            mark(PaperLine::Kind::Cut, QStringLiteral("partial cut (ESC i)"));
            return;
        case 'm':
            mark(PaperLine::Kind::Cut, QStringLiteral("partial cut (ESC m)"));
            return;
        case 'p':
            drawer();
            return;
        // Known settings that change nothing on this picture.
        case 't':
        case 'R':
        case ' ':
        case '{':
        case 'V':
        case 'G':
        case 'r':
            parameter(&n, QStringLiteral("ESC ") + code_byte(c));
            return;
        default:
            code(QStringLiteral("ESC ") + code_byte(c));
            return;
        }
    }

    void group()
    {
        const int c = next();
        if (c < 0)
            return code(QStringLiteral("GS"));
        int n = 0;
        switch (c) {
        case '!':
            if (parameter(&n, QStringLiteral("GS !"))) {
                // High nibble width, low nibble height, each masked to 0..7 and plus one, so the
                // range is 1 to 8; 0x11 gives 2 x 2.
                style_.width = ((n >> 4) & 7) + 1;
                style_.height = (n & 7) + 1;
            }
            return;
        case 'B':
            if (parameter(&n, QStringLiteral("GS B")))
                style_.reverse = n & 1;
            return;
        case 'V':
            cut();
            return;
        case 'L':
        case 'W':
            // These take two parameter bytes, both dropped; the second is read only if the first
            // was there.
            if (parameter(&n, QStringLiteral("GS ") + code_byte(c)))
                parameter(&n, QStringLiteral("GS ") + code_byte(c));
            return;
        default:
            code(QStringLiteral("GS ") + code_byte(c));
            return;
        }
    }

    void cut()
    {
        int m = 0;
        // Modes 65 and 66 carry a feed amount that is shown as a feed before the cut. Partial cuts
        // are 1, 49 and 66, and every other mode is a full cut. The cut is still marked when that
        // feed byte is missing.
        if (!parameter(&m, QStringLiteral("GS V")))
            return;
        int n = 0;
        if ((m == 65 || m == 66) && parameter(&n, QStringLiteral("GS V")))
            feed(n, QStringLiteral("feed %1 dots (GS V)").arg(n));
        const bool partial = m == 1 || m == 49 || m == 66;
        mark(PaperLine::Kind::Cut, partial ? QStringLiteral("partial cut (GS V)") : QStringLiteral("full cut (GS V)"));
    }

    void drawer()
    {
        int m = 0, on = 0, off = 0;
        if (!parameter(&m, QStringLiteral("ESC p")) || !parameter(&on, QStringLiteral("ESC p")) ||
            !parameter(&off, QStringLiteral("ESC p")))
            return;
        // Bit 0 of m picks pin 5, otherwise pin 2; the times come in 2 ms units, so on = 25 shows
        // 50 ms.
        const int pin = (m & 1) ? 5 : 2;
        mark(PaperLine::Kind::Event,
             QStringLiteral("drawer pulse, pin %1: %2 ms on, %3 ms off (ESC p)").arg(pin).arg(on * 2).arg(off * 2));
    }

    void print(const QString& character)
    {
        // The check runs before the cell is added: 48 font A cells fill 576 dots exactly, so the
        // 49th starts a new line.
        if (used_dots_ + cell_width(style_) > kPaperDots)
            end_line(); // the printer wraps a line that is too long
        used_dots_ += cell_width(style_);
        // Consecutive characters with the same style share one segment, so a style change starts a
        // new one.
        if (!line_.segments.isEmpty() && line_.segments.last().style == style_)
            line_.segments.last().text += character;
        else
            line_.segments.append({character, style_});
    }

    void tab()
    {
        // Tab stops sit every 8 cells of the current style, 96 dots for font A. From 100 dots the
        // target is 192, and spaces go in while a whole cell still fits, so 7 spaces reach 184. A
        // stop beyond the paper ends the line instead.
        const int step = 8 * cell_width(style_);
        const int target = (used_dots_ / step + 1) * step;
        if (target > kPaperDots)
            return end_line();
        while (used_dots_ + cell_width(style_) <= target)
            print(QStringLiteral(" "));
    }

    void code(const QString& text) { line_.codes.append(text); }

    void end_line()
    {
        // Alignment and spacing are taken at the end of the line, so a change made mid-line
        // applies to the whole line.
        line_.kind = PaperLine::Kind::Text;
        line_.align = align_;
        line_.spacing = spacing_;
        lines_.append(std::move(line_));
        line_ = {};
        used_dots_ = 0;
    }

    // Feeds and cuts print what the buffer holds first.
    void feed(int dots, const QString& note)
    {
        // Closing the pending line first keeps its text above the feed on the picture.
        if (pending())
            end_line();
        PaperLine line;
        line.kind = PaperLine::Kind::Feed;
        line.feed_dots = dots;
        line.note = note;
        lines_.append(line);
    }

    void mark(PaperLine::Kind kind, const QString& note)
    {
        if (pending())
            end_line();
        PaperLine line;
        line.kind = kind;
        line.note = note;
        lines_.append(line);
    }

    QByteArrayView bytes_;
    const CodePage& code_page_;
    qsizetype pos_ = 0;
    Style style_;
    Align align_ = Align::Left;
    int spacing_ = kLineSpacing;
    PaperLine line_;
    int used_dots_ = 0;
    QList<PaperLine> lines_;
};

// The picture's layout in pixels, one pixel per printer dot.
constexpr int kMargin = 16;       // white paper beside the printable area
constexpr int kGutterWidth = 380; // notes beside the paper
constexpr int kMarkHeight = 22;   // cuts and events take a little room on the picture
const QColor kNoteColor(0x1E, 0x5A, 0xC8);
const QColor kCodeColor(0xC8, 0x1E, 0x1E);

// The font is measured at 100 px and resized so that one 'M' advance is 12 dots, or 9 for font B.
// For example, an advance of 60 px gives 20 px for font A. Size multipliers are left to the
// painter's scaling.
QFont printer_font(const Style& style)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(100);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    font.setPixelSize(qMax(6, qRound(100 * (style.font_b ? 9 : 12) / advance)));
    font.setBold(style.emphasized);
    return font;
}

int text_dots(const PaperLine& line)
{
    int dots = 0;
    for (const Segment& s : line.segments)
        dots += s.text.size() * cell_width(s.style);
    return dots;
}

void draw_text_line(QPainter& p, const PaperLine& line, int top)
{
    const int height = line_height(line);
    int x = kMargin;
    // Centring shifts by half the free dots, right alignment by all of them: 240 dots of centred
    // text start at 16 + 168.
    if (line.align != Align::Left)
        x += (kPaperDots - text_dots(line)) / (line.align == Align::Center ? 2 : 1);
    for (const Segment& segment : line.segments) {
        const Style& s = segment.style;
        const QFont font = printer_font(s);
        const int w = cell_width(s), h = cell_height(s);
        // Cells stand on the bottom of the line, whose height is at least the tallest cell.
        const int y = top + height - h; // characters stand on the line's base
        for (const QChar c : segment.text) {
            const QRect cell(x, y, w, h);
            if (s.reverse)
                p.fillRect(cell, Qt::black);
            p.save();
            p.setPen(s.reverse ? Qt::white : Qt::black);
            p.setFont(font);
            // The glyph is laid out in a single-size cell and the painter scales it, so double
            // width stretches the glyph instead of picking a larger font.
            p.translate(x, y);
            p.scale(s.width, s.height);
            p.drawText(QRectF(0, 0, w / s.width, h / s.height), Qt::AlignCenter, QString(c));
            p.restore();
            if (s.underline)
                p.fillRect(QRect(x, y + h - 2, w, 2), s.reverse ? Qt::white : Qt::black);
            x += w;
        }
    }
}

void draw_note(QPainter& p, int top, int height, const QString& text, const QColor& color)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(color);
    // Notes sit in the gutter right of the paper, at least 16 px high, so a short feed still has
    // room for its note.
    p.drawText(QRect(kPaperDots + 2 * kMargin + 10, top, kGutterWidth - 14, qMax(height, 16)),
               Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

QList<PaperLine> decode(QByteArrayView bytes, const CodePage& code_page) { return Decoder(bytes, code_page).run(); }

int line_height(const PaperLine& line)
{
    switch (line.kind) {
    case PaperLine::Kind::Feed:
        return line.feed_dots;
    case PaperLine::Kind::Cut:
    case PaperLine::Kind::Event:
        return kMarkHeight;
    case PaperLine::Kind::Text:
        break;
    }
    // A text line takes the larger of its spacing and its tallest cell: double-height font A (48)
    // over spacing 30 takes 48, and an empty line takes its spacing.
    int height = line.spacing;
    for (const Segment& s : line.segments)
        height = qMax(height, cell_height(s.style));
    return height;
}

QImage render(const QList<PaperLine>& lines)
{
    // Sizing and drawing both use line_height, so the running tops below add up to this height.
    int paper_height = 2 * kMargin;
    for (const PaperLine& line : lines)
        paper_height += line_height(line);
    const int paper_width = kPaperDots + 2 * kMargin;
    QImage image(paper_width + kGutterWidth, paper_height, QImage::Format_RGB32);
    // Grey shows everything outside the paper, including the gutter.
    image.fill(QColor(0xE4, 0xE4, 0xE4));
    QPainter p(&image);
    p.fillRect(0, 0, paper_width, paper_height, Qt::white);
    p.setRenderHint(QPainter::TextAntialiasing);

    int top = kMargin;
    for (const PaperLine& line : lines) {
        const int height = line_height(line);
        switch (line.kind) {
        case PaperLine::Kind::Text:
            draw_text_line(p, line, top);
            if (!line.codes.isEmpty())
                draw_note(p, top, height, QStringLiteral("unknown: ") + line.codes.join(' '), kCodeColor);
            break;
        case PaperLine::Kind::Feed:
            // The note of a long feed is centred within at most one default line at the feed's
            // top.
            draw_note(p, top, qMin(height, kLineSpacing), line.note, Qt::darkGray);
            break;
        case PaperLine::Kind::Cut:
            p.setPen(QPen(kCodeColor, 2, Qt::DashLine));
            // A cut is a dashed line across the paper at the middle of its mark.
            p.drawLine(0, top + height / 2, paper_width, top + height / 2);
            draw_note(p, top, height, line.note, kCodeColor);
            break;
        case PaperLine::Kind::Event:
            // An event is a bar along the right edge of the paper.
            p.fillRect(QRect(paper_width - 10, top + 5, 10, height - 10), kNoteColor);
            draw_note(p, top, height, line.note, kNoteColor);
            break;
        }
        top += height;
    }
    return image;
}

} // namespace quil::receipt
