/*
 * Checks how printed text is turned into bytes: turkish_to_ascii swaps Turkish letters for plain
 * ones one for one, CodePage::named gives an encoder that writes similar letters or '?' for
 * characters without a byte and decodes unmapped bytes to the replacement character, and unknown
 * or multibyte names throw OutputError. The last test sets the code page through a quil.conf file
 * and follows a job from send_print_job to the printer file.
 */
#include "core/error.h"
#include "core/settings.h"
#include "printing/code_page.h"
#include "printing/print_channel.h"
#include "printing_support.h"
#include "test_terminal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quil;
using quil::test::hex;

TEST(Transliteration, TurkishLettersBecomeAsciiAndNothingElseChanges)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"ŞİŞLİ ÇAYI", "SISLI CAYI"},
        {"ı ğ ü ş ö ç", "i g u s o c"},
        {"Ç Ö Ü Ğ İ Ş", "C O U G I S"},
        {"Â é ß €", "Â é ß €"},
        {"", ""},
        {control({0x1B, 0x21, 0x0E}) + "Köfte\r\n", control({0x1B, 0x21, 0x0E}) + "Kofte\r\n"},
    };
    for (const auto& [text, expected] : cases) {
        const QString result = turkish_to_ascii(text);
        EXPECT_EQ(result, expected) << text.toStdString();
        // Every case, control bytes and line breaks included, keeps its length: one character in,
        // one character out.
        EXPECT_EQ(result.size(), text.size()) << text.toStdString();
    }
}

TEST(CodePage, Windows1254BytesWithSimilarLettersOrQuestionMark)
{
    const auto cp = CodePage::named("windows-1254");
    // A character outside the BMP takes two UTF-16 units but still becomes a single '?'; control
    // bytes pass unchanged, and the byte array is built with an explicit length of 7 because it
    // contains a NUL.
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {"ğ", "\xF0"},
        {"ŞİıĞ", "\xDE\xDD\xFD\xD0"},
        {"Â é ß €", "\xC2 \xE9 \xDF \x80"},
        {"中", "?"},
        {"😀", "?"},     // one character outside the BMP, one byte
        {"āŁő", "aLo"}, // similar letters where the code page lacks them
        {"−‐", "--"},
        {control({0x1B, 0x21, 0x0E, 0x00, 0x1F, 0x0D, 0x0A}), QByteArray("\x1B\x21\x0E\x00\x1F\x0D\x0A", 7)},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(hex(cp->encode(text)), hex(expected)) << text.toStdString();
}

TEST(CodePage, OtherSingleByteCodePagesAndBadNames)
{
    // Both spellings of the name are accepted, and a character the code page lacks becomes '?'.
    EXPECT_EQ(hex(CodePage::named("CP857")->encode(u"ğİı€")), hex("\xA7\x98\x8D?"));
    EXPECT_EQ(CodePage::named("cp857")->decode("\xA7\x98"), u"ğİ");
    // A byte with no character in the code page decodes to U+FFFD.
    EXPECT_EQ(CodePage::named("windows-1254")->decode("\x80\x81"), QString::fromUtf16(u"€\uFFFD"));
    EXPECT_THROW(CodePage::named("no-such-code-page"), OutputError);
    // A multibyte encoding is refused like a name that does not exist.
    EXPECT_THROW(CodePage::named("UTF-8"), OutputError);
}

// A station whose printers use a code page without the Turkish letters (quil.conf
// [printing] codepage) prints each of them as its similar plain letter, and the
// letters the code page has as its own bytes.
TEST(CodePage, StationCodePageWithoutTurkishLettersPrintsTheirSimilarLetters)
{
    const struct {
        const char* codepage;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"IBM437", "ı", "i"},
        {"windows-1252", "ı", "i"},
        {"IBM437", "Kısır İçli Şiş Ağa", "Kisir I\x87li Sis Aga"},
        {"windows-1252", "Kısır İçli Şiş Ağa", "Kisir I\xE7li Sis Aga"},
        {"IBM437", "üÜöÖçÇ", "\x81\x9A\x94\x99\x87\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codepage);
        QTemporaryDir folder;
        const QString conf = folder.filePath("quil.conf");
        // The conf file sets only the code page; everything else keeps the defaults of
        // load_settings.
        test::write_file(conf, QByteArray("[printing]\ncodepage=") + c.codepage + "\n");
        test::TestTerminal station(test::TestTerminal::default_station(), load_settings(conf));
        const QString printer = station.database.path("printer.out");
        EXPECT_TRUE(send_print_job(station.t(), {c.text}, "siparis.txt", "file:" + printer, SendMode::Plain));
        // The send ends each line with CR LF, so it is appended to the expected bytes.
        EXPECT_EQ(hex(test::file_bytes(printer)), hex(c.bytes + "\r\n")) << c.text.toStdString();
    }
}
