/*
 * Tests the receipt decoder, which turns printer control bytes into paper lines (styled text
 * segments with alignment, plus feeds, cuts and events, with codes it does not know kept aside),
 * and the quil-receipt tool that draws such a file as a PNG. Each decode test runs raw bytes
 * through decode with the windows-1254 code page and compares the result, line by line, against
 * short strings built by show. The tool test runs the built executable, then checks the image's
 * size and looks for ink where the first line should be.
 */
#include "printing/code_page.h"
#include "printing/receipt_render.h"
#include "printing_support.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quil;
using namespace quil::receipt;

namespace {

// One decoded line as text: "text" with each segment as {style}characters and
// the unknown codes after "|"; other kinds as their kind and note.
std::string show(const PaperLine& line)
{
    // Feed, cut and event lines return at once; only text lines fall through to the segment and
    // code rendering below.
    switch (line.kind) {
    case PaperLine::Kind::Feed:
        return QStringLiteral("feed %1: %2").arg(line.feed_dots).arg(line.note).toStdString();
    case PaperLine::Kind::Cut:
        return "cut: " + line.note.toStdString();
    case PaperLine::Kind::Event:
        return "event: " + line.note.toStdString();
    case PaperLine::Kind::Text:
        break;
    }
    QString text = QStringLiteral("text");
    if (line.align != Align::Left)
        text += line.align == Align::Center ? QStringLiteral(" centre") : QStringLiteral(" right");
    for (const Segment& s : line.segments) {
        QStringList style;
        if (s.style.font_b)
            style << "B";
        if (s.style.emphasized)
            style << "bold";
        if (s.style.underline)
            style << "ul";
        if (s.style.reverse)
            style << "rev";
        // Size appears only when it is not 1x1, so plain text shows as an empty {} before its
        // characters.
        if (s.style.width != 1 || s.style.height != 1)
            style << QStringLiteral("%1x%2").arg(s.style.width).arg(s.style.height);
        text += " {" + style.join(',') + '}' + s.text;
    }
    if (!line.codes.isEmpty())
        text += " | " + line.codes.join(' ');
    return text.toStdString();
}

// Bytes of a literal, NULs included.
template <size_t N> QByteArray raw(const char (&text)[N]) { return QByteArray(text, N - 1); }

// The windows-1254 code page is why the bytes F0 DE FD come out as ğŞı in the cases below.
std::vector<std::string> decoded(const QByteArray& bytes)
{
    std::vector<std::string> lines;
    for (const PaperLine& line : decode(bytes, *CodePage::named("windows-1254")))
        lines.push_back(show(line));
    return lines;
}

} // namespace

TEST(ReceiptDecode, SizesAndEmphasisOfTheTicketCodes)
{
    // Worked bits: 0x11 sets bits 0 and 4, so font B and double height, shown {B,1x2}; 0xB0 sets
    // bits 4, 5 and 7, shown {ul,2x2}.
    const std::vector<std::pair<QByteArray, std::vector<std::string>>> cases = {
        // ESC ! n: bit 0 font B, bit 3 emphasized, bit 4 double height, bit 5 double width, bit 7 underline.
        {"\x1B!\x10MASA 5\r\n", {"text {1x2}MASA 5"}},
        {"\x1B!\x0E"
         "2 KOFTE\r\n",
         {"text {bold}2 KOFTE"}},
        {"\x1B!\x11x\r\n\x1B!\x18y\r\n\x1B!\xB0z\r\n", {"text {B,1x2}x", "text {bold,1x2}y", "text {ul,2x2}z"}},
        // ESC ! followed by CR LF: the CR (13) is the mode: font B, emphasized.
        {"\x1B!\r\nAfter\r\n", {"text", "text {B,bold}After"}},
        {raw("A\x1B!\x20"
             "B\x1B!\x00"
             "C\n"),
         {"text {}A {2x1}B {}C"}},
        {raw("\x1B"
             "E\x01"
             "b\x1B"
             "E\x00\x1B-\x01u\x1B-0\x1D"
             "B\x01r\n"),
         {"text {bold}b {ul}u {rev}r"}},
        {"\x1D!\x11"
         "big\x1B@small\n",
         {"text {2x2}big {}small"}},
        {"\x1B"
         "a\x01title\n\x1B"
         "a2total\n",
         {"text centre {}title", "text right {}total"}},
        {"\xF0\xDE\xFD\n", {"text {}ğŞı"}},
        {"no line feed at the end", {"text {}no line feed at the end"}},
    };
    // Many inputs hold control bytes, so the failure message adds the input as spaced hex.
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(decoded(bytes), expected) << quil::test::hex(bytes);
}

TEST(ReceiptDecode, CutsFeedsDrawerPulsesAndUnknownCodes)
{
    // Arguments are taken as raw bytes: ESC d "3" is 0x33, 51 lines of 30 dots, giving 1530; ESC d
    // 0x02 gives 60. In ESC p "d" is 100, giving 200 ms on, and the CR byte 13 gives 26 ms off.
    const std::vector<std::pair<QByteArray, std::vector<std::string>>> cases = {
        {"\x1Bi\r\n", {"cut: partial cut (ESC i)", "text"}},
        {raw("end\x1D"
             "V\x00"),
         {"text {}end", "cut: full cut (GS V)"}},
        {"\x1D"
         "VB\x10",
         {"feed 16: feed 16 dots (GS V)", "cut: partial cut (GS V)"}},
        {"\x1B"
         "d3\r\n",
         {"feed 1530: feed 51 lines (ESC d)", "text"}},
        {"last\x1B"
         "d\x02",
         {"text {}last", "feed 60: feed 2 lines (ESC d)"}},
        {"\x1B"
         "e\r\n",
         {"event: reverse feed 13 lines (ESC e)", "text"}},
        {"\x1Bp0d\r\n\x1Bp1d\r\n",
         {"event: drawer pulse, pin 2: 200 ms on, 26 ms off (ESC p)", "text",
          "event: drawer pulse, pin 5: 200 ms on, 26 ms off (ESC p)", "text"}},
        {"\x1B\r\n", {"text | ESC 0D"}},
        {"\x1B"
         "C\x03\x02\x03\r\n",
         {"text | ESC C 03 02 03"}},
        {"a\x81"
         "b\x1Cp\x1Dz\n",
         {"text {}ab | 81 FS p GS z"}},
        {"x\x1B!", {"text {}x | ESC !"}},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(decoded(bytes), expected) << quil::test::hex(bytes);
}

TEST(ReceiptDecode, LongLinesWrapAtThePaperWidth)
{
    // Each case is a mode prefix, the columns a line holds in that mode, and the characters left
    // over for a second line.
    const std::vector<std::tuple<QByteArray, int, int>> cases = {
        {"", 48, 1},          // font A: 48 columns
        {"\x1B!\x20", 24, 1}, // double width: 24
        {"\x1B!\x01", 64, 1}, // font B: 64
    };
    for (const auto& [mode, columns, rest] : cases) {
        // For font A this writes 49 W's, which must split into a 48-character line and a
        // 1-character line.
        const auto lines = decode(mode + QByteArray(columns + rest, 'W') + "\n", *CodePage::named("windows-1254"));
        ASSERT_EQ(lines.size(), 2) << columns;
        EXPECT_EQ(lines[0].segments.value(0).text.size(), columns);
        EXPECT_EQ(lines[1].segments.value(0).text.size(), rest);
    }
    // The tab carries "b" to column 8, so seven spaces follow "a".
    const auto tabbed = decode("a\tb\n", *CodePage::named("windows-1254"));
    EXPECT_EQ(tabbed.value(0).segments.value(0).text, "a       b");
}

TEST(ReceiptDecode, LineHeightsFollowTheLargestCharacters)
{
    // ESC ! 0x30 is double width and height and stays set for "x" on the third line, after the
    // empty second line.
    const auto lines = decode("\x1B!\x30"
                              "BIG\n\n\x1B"
                              "3\x10"
                              "x\n",
                              *CodePage::named("windows-1254"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(line_height(lines[0]), 48);
    EXPECT_EQ(line_height(lines[1]), kLineSpacing);
    // The line height is the larger of the line spacing and the tallest character, so 48 wins over
    // 16.
    EXPECT_EQ(line_height(lines[2]), 48); // spacing 16 dots, but the characters are 48 high
}

TEST(ReceiptTool, DrawsAPngOfAFile)
{
    // QUIL_BINARY_DIR is the build folder the tool is looked for in.
    const QString tool = QStringLiteral(QUIL_BINARY_DIR "/quil-receipt");
    ASSERT_TRUE(QFile::exists(tool)) << "build the quil-receipt target first";
    QTemporaryDir dir;
    const QString input = dir.filePath("siparis.txt");
    const QString output = dir.filePath("siparis.png");
    quil::test::write_file(input, "\x1B!\x30MASA 12\r\n\x1B!\x0E"
                                  "2 ADANA\r\n\x1B"
                                  "d\x03\x1Bi\r\n");

    QProcess run;
    run.start(tool, {"--codepage", "windows-1254", input, output});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QImage image(output);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), kPaperDots);
    // 48 for the double-height first line, 30 for the second at normal spacing, and 90 for ESC d
    // 0x03 feeding three 30-dot lines.
    EXPECT_GE(image.height(), 48 + 30 + 90);
    // Something was printed: the paper is not blank where the first line stands.
    bool ink = false;
    // Scans the band y 16 to 63 across the paper width for any pixel darker than gray 100.
    for (int x = 0; x < kPaperDots && !ink; ++x)
        for (int y = 16; y < 64 && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(ink);

    // A second run on an input file that does not exist must end with exit code 1.
    run.start(tool, {dir.filePath("missing.txt"), output});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 1);
}
