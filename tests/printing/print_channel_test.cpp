/*
 * Checks send_print_job: each job line, with CR LF after it, goes to a spool file in the database
 * folder and then to the printer path, which printer_target classifies as a device, file, network
 * address or unknown, after aliases from the settings are applied. A failure returns false and
 * writes one line to the error log, while a bad spool path or code page throws OutputError. Paced
 * and Framed modes add clock pauses and a paper message; the Probe classes record them in order,
 * together with the bytes the printer had by then.
 */
#include "core/error.h"
#include "printing/print_channel.h"
#include "printing_support.h"
#include "test_terminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quil;
using namespace quil::test;

namespace {

// Every send in these tests uses this spool name, so spool() is always the file the last send
// wrote.
const QString kSpool = QStringLiteral("zarnadisyon.txt");
// The exact text paced mode shows after the marker line.
const QString kPageChange = QStringLiteral(" ONCE YAZICIYA YENI KAGIT TAKINIZ SONRA OK TUSUNA BASINIZ ");
// Every pause taken by print_pause and by the paced modes is expected at exactly this length.
constexpr std::chrono::microseconds kPause{259200};

// Each test gets its own TestTerminal; the printer and spool files live in its database folder.
class PrintChannel : public ::testing::Test {
protected:
    QString printer() const { return tt.database.path(QStringLiteral("printer.out")); }
    // The printer as configured: a file.
    QString file_printer() const { return "file:" + printer(); }
    QString spool() const { return tt.database.path(kSpool); }
    // file_bytes yields "<missing>" for a file that does not exist, so comparing with it proves
    // nothing was logged.
    QByteArray log() { return file_bytes(tt.t().log.path()); }
    QString last_log_line() { return QString::fromUtf8(log()).split('\n', Qt::SkipEmptyParts).last(); }

    // Plain mode: no pauses and no messages.
    bool send(const PrintJob& job, const QString& path)
    {
        return send_print_job(tt.t(), job, kSpool, path, SendMode::Plain);
    }

    TestTerminal tt;
};

// Pauses and messages in the order they happen, each with what the printer had
// received by then ("<missing>" before the printer path was created).
struct Probe {
    std::vector<std::string> events;
    QString printer;
    QString spool;
    void note(const char* what)
    {
        // Whether the spool file exists is recorded too, which shows in framed mode that the first
        // pause comes before the spool is written.
        events.push_back(std::string(what) + " | spool " + (QFile::exists(spool) ? "yes" : "no") + " | " +
                         file_bytes(printer).toStdString());
    }
};

class ProbeClock : public FixedClock {
public:
    explicit ProbeClock(Probe& probe) : probe_(probe) {}
    void pause(std::chrono::microseconds duration) override
    {
        // The base call comes first, so clock.pauses still holds every duration for the tests that
        // check it.
        FixedClock::pause(duration);
        probe_.note("pause");
    }

private:
    Probe& probe_;
};

class ProbeUi : public ScriptedUi {
public:
    explicit ProbeUi(Probe& probe) : probe_(probe) {}
    void message(const QString& text, const QString& title, Icon icon) override
    {
        // The base call keeps the message in ui.messages, where the paced test reads its text,
        // title and icon.
        ScriptedUi::message(text, title, icon);
        probe_.note("message");
    }

private:
    Probe& probe_;
};

// A terminal whose pauses and messages note the printer's bytes at that moment.
class ProbedSend : public PrintChannel {
protected:
    ProbedSend()
    {
        probe.printer = printer();
        probe.spool = spool();
    }
    bool send_probed(const PrintJob& job, SendMode mode)
    {
        return send_print_job(probed, job, kSpool, file_printer(), mode);
    }

    // probe must stay declared before clock and ui, and they before probed: members are built in
    // declaration order, and each of them holds a reference to what comes earlier.
    Probe probe;
    ProbeClock clock{probe};
    ProbeUi ui{probe};
    // Shares tt's database but has its own clock, UI and error log, so only the probed terminal's
    // pauses and messages are recorded.
    Terminal probed{tt.database.db(),
                    TestTerminal::default_station(),
                    Settings{},
                    clock,
                    ui,
                    ErrorLog(tt.database.path("probe.error.log"), clock)};
};

} // namespace

TEST_F(PrintChannel, ThreeLineJobReachesPrinterAndSpoolFileByteForByte)
{
    // Worked bytes: "A" gives A CR LF, the empty line gives only CR LF, and the control bytes go
    // out unchanged followed by CR LF.
    const QByteArray expected("\x41\x0D\x0A\x0D\x0A\x1B\x69\x0D\x0A");
    EXPECT_TRUE(send({"A", "", control({0x1B, 0x69})}, file_printer()));
    EXPECT_EQ(hex(file_bytes(printer())), hex(expected));
    EXPECT_EQ(hex(file_bytes(spool())), hex(expected));
    EXPECT_EQ(log(), "<missing>");
    EXPECT_TRUE(tt.clock.pauses.empty());
    EXPECT_TRUE(tt.ui.messages.empty());
}

TEST_F(PrintChannel, EmptyJobGivesEmptySpoolFileAndTruncatesThePrinterFile)
{
    write_file(printer(), "old ticket");
    write_file(spool(), "old spool");
    // An empty job leaves both files empty instead of keeping the old contents.
    EXPECT_TRUE(send({}, file_printer()));
    EXPECT_EQ(file_bytes(spool()), "");
    EXPECT_EQ(file_bytes(printer()), "");
}

TEST_F(PrintChannel, TextGoesOutInTheCodePage)
{
    EXPECT_TRUE(send({"ğ", "中", "Şiş €"}, file_printer()));
    // The spool gets the encoded bytes too, not the original text.
    EXPECT_EQ(hex(file_bytes(printer())), hex("\xF0\r\n?\r\n\xDEi\xFE \x80\r\n"));
    EXPECT_EQ(file_bytes(spool()), file_bytes(printer()));
}

TEST_F(PrintChannel, LineBreaksInsideALineBecomeLinesAtThePrinter)
{
    // The spool keeps each line's own CR or LF and adds CR LF, while the printer gets every lone
    // CR, lone LF or CR LF inside a line as CR LF: the line "\r" gives CR CR LF in the spool and
    // CR LF CR LF at the printer.
    EXPECT_TRUE(send({"a\rb", "c\nd", "e\r\nf", "\r"}, file_printer()));
    EXPECT_EQ(hex(file_bytes(spool())), hex("a\rb\r\nc\nd\r\ne\r\nf\r\n\r\r\n"));
    EXPECT_EQ(hex(file_bytes(printer())), hex("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n\r\n\r\n"));
}

TEST_F(PrintChannel, CharacterDeviceTakesTheJob)
{
    // /dev/null is a character device, so a bare device path to it succeeds without a log line.
    EXPECT_TRUE(send({"A", control({0x1B, 0x69})}, QStringLiteral("/dev/null")));
    EXPECT_EQ(log(), "<missing>");
}

// A printer path that fails to open fails its own send, which says so in the
// error log at once with the printer; the next print on a working printer goes
// out as if nothing had happened.
TEST_F(PrintChannel, FailedOpenIsLoggedAtOnceAndStopsNoLaterPrint)
{
    const std::vector<std::pair<const char*, QString>> bad_paths = {
        {"missing folder", tt.database.path("no/such/printer")},
        {"empty", ""},
        {"blank", "   "},
        {"windows name without alias", "LPT1"},
        {"shared printer without alias", "\\\\KASA\\EPSON"},
        {"folder", tt.database.folder()},
        {"network address without port", "tcp://"},
    };
    // Each bad path fails, yet the spool file is still written, which shows that the spool is
    // written before the printer is opened.
    for (const auto& [what, bad] : bad_paths) {
        SCOPED_TRACE(what);
        QFile::remove(printer());
        QFile::remove(tt.t().log.path());
        EXPECT_FALSE(send({"BILL 1"}, bad));
        EXPECT_EQ(file_bytes(spool()), "BILL 1\r\n");
        const QStringList lines = QString::fromUtf8(log()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1);
        // One log line: the fixed clock's time, the spool name, "not printed", and the failing
        // path in quotes.
        EXPECT_TRUE(lines[0].startsWith("13.12.2026 12:30:00 : zarnadisyon.txt not printed: cannot open printer \"" +
                                        bad + '"'))
            << lines[0].toStdString();

        // handle returns true when the wrapped action finished without an error being raised, so
        // the earlier failure left nothing behind.
        EXPECT_TRUE(tt.t().handle([&] { EXPECT_TRUE(send({"BILL 2"}, file_printer())); }));
        EXPECT_EQ(file_bytes(printer()), "BILL 2\r\n");
        EXPECT_EQ(file_bytes(spool()), "BILL 2\r\n");
        EXPECT_EQ(QString::fromUtf8(log()).split('\n', Qt::SkipEmptyParts), lines) << "nothing more logged";
    }
}

// A printer that did not print is named on the screens until it prints again;
// another printer that prints meanwhile leaves the notice alone.
TEST_F(PrintChannel, FailedPrinterIsNamedUntilItPrintsAgain)
{
    const QString unplugged = tt.database.path("unplugged/mutfak.prn");
    Settings settings;
    settings.printer_aliases = {{"MUTFAK", "file:" + unplugged}, {"BAR", file_printer()}};
    TestTerminal aliased(TestTerminal::default_station(), settings);
    const auto kitchen = [&](const QString& printer) {
        return send_print_job(aliased.t(), {"x"}, kSpool, printer, SendMode::Plain);
    };
    // The alias points into a folder that does not exist yet, so opening it fails.
    EXPECT_FALSE(kitchen("MUTFAK"));
    EXPECT_TRUE(kitchen("BAR"));
    // The printer that succeeded meanwhile does not clear the notice about the one that failed.
    EXPECT_EQ(aliased.ui.notices.sentences(), QStringList{"MUTFAK yazıcısı yazdırmadı."});

    ASSERT_TRUE(QDir().mkpath(QFileInfo(unplugged).path()));
    // Alias lookup ignores case and trailing blanks, so this reaches the same printer, which now
    // succeeds and clears the notice.
    EXPECT_TRUE(kitchen("mutfak "));
    EXPECT_TRUE(aliased.ui.notices.sentences().isEmpty());
}

// A device path is opened, never created: a printer that is not plugged in
// fails the print instead of becoming a plain file that swallows the ticket.
TEST_F(PrintChannel, DevicesAreOpenedNeverCreated)
{
    const QString unplugged = tt.database.path("lp0");
    const QString stale = tt.database.path("lp1"); // a plain file where a device is named
    write_file(stale, "old ticket");
    const struct {
        const char* what;
        QString path;
        const char* why;
    } cases[] = {
        {"device that is not there", unplugged, "no such device"},
        {"plain file named as a device", stale, "not a device"},
        {"folder", tt.database.folder(), "directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A bare path is a device: a missing one is not created, a plain file is not overwritten,
        // and a folder is refused, each with its reason logged next to the path.
        EXPECT_FALSE(send({"KITCHEN"}, c.path));
        const QString line = last_log_line();
        EXPECT_TRUE(line.contains(c.path) && line.contains(c.why)) << line.toStdString();
    }
    EXPECT_FALSE(QFile::exists(unplugged));
    EXPECT_EQ(file_bytes(stale), "old ticket");

    // A printer that is a file is written only where the configuration says so.
    EXPECT_TRUE(send({"KITCHEN"}, "file:" + unplugged));
    // With the file: prefix the missing path is created and written.
    EXPECT_EQ(file_bytes(unplugged), "KITCHEN\r\n");
}

TEST_F(PrintChannel, NamedPipeIsADevice)
{
    const QString pipe = tt.database.path("spooler");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The read end is opened without blocking before the send, so the send finds a reader on the
    // pipe.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(send({"A", control({0x1B, 0x69})}, pipe));
    char bytes[16] = {};
    const ssize_t n = ::read(reader, bytes, sizeof(bytes));
    ::close(reader);
    // A failed read (n below 0) counts as zero bytes, so the comparison fails instead of reading
    // garbage.
    EXPECT_EQ(hex(QByteArray(bytes, int(std::max<ssize_t>(n, 0)))), hex("A\r\n\x1B\x69\r\n"));
}

TEST(PrinterTarget, KindFollowsTheTextOfThePath)
{
    const struct {
        QString path;
        PrinterKind kind;
        QString target;
    } cases[] = {
        {"/dev/usb/lp0", PrinterKind::Device, "/dev/usb/lp0"},
        {"file:/var/lib/quil/kitchen.prn", PrinterKind::File, "/var/lib/quil/kitchen.prn"},
        {"FILE:/tmp/a b.prn", PrinterKind::File, "/tmp/a b.prn"},
        {"tcp://10.0.0.9:9100", PrinterKind::Network, "tcp://10.0.0.9:9100"},
        {"TCP://kasa", PrinterKind::Network, "TCP://kasa"},
        {"file:kitchen.prn", PrinterKind::Unknown, "kitchen.prn"},
        {"file:", PrinterKind::Unknown, ""},
        {"LPT1", PrinterKind::Unknown, "LPT1"},
        {"\\\\KASA\\EPSON", PrinterKind::Unknown, "\\\\KASA\\EPSON"},
        {"", PrinterKind::Unknown, ""},
    };
    for (const auto& c : cases) {
        const PrinterTarget target = printer_target(c.path);
        EXPECT_EQ(target.kind, c.kind) << c.path.toStdString();
        EXPECT_EQ(target.path, c.target) << c.path.toStdString();
    }
}

TEST_F(PrintChannel, SecondWriterOnAPathInUseFailsAndLeavesTheFirstOneAlone)
{
    write_file(printer(), "first job");
    QFile holder(printer());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    // The test holds an exclusive flock on the printer file, so the send's own attempt finds it in
    // use and must neither wait nor write.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    EXPECT_FALSE(send({"second job"}, file_printer()));
    EXPECT_TRUE(last_log_line().contains("in use")) << last_log_line().toStdString();
    EXPECT_EQ(file_bytes(printer()), "first job");
}

TEST_F(PrintChannel, UnwritableSpoolFileEndsTheSendBeforeThePrinter)
{
    // A spool file in a missing folder throws, and the printer file is never created.
    EXPECT_THROW(send_print_job(tt.t(), {"x"}, "no/such/dir/hesyaz.txt", file_printer(), SendMode::Plain), OutputError);
    EXPECT_EQ(file_bytes(printer()), "<missing>");
}

TEST_F(PrintChannel, AliasesMapDatabaseNamesToPrinterPaths)
{
    const QString lpt = tt.database.path("lpt.out");
    const QString kasa = tt.database.path("kasa.out");
    const QString epson = tt.database.path("epson.out");
    Settings settings;
    settings.printer_aliases = {
        {"LPT1", "file:" + lpt}, {"KASA", "file:" + kasa}, {"\\\\KASA\\EPSON", "file:" + epson}};
    TestTerminal aliased(TestTerminal::default_station(), settings);
    const std::vector<std::pair<QString, QString>> cases = {
        {"lpt1  ", lpt},            // case and trailing blanks do not matter
        {"\\\\KASA\\EPSON", epson}, // the full share name wins over its host
        {"\\\\kasa\\ZEBRA", kasa},  // any other share of that host
    };
    for (const auto& [name, path] : cases) {
        QFile::remove(path);
        // Each job prints its own name, so the bytes in a file show which alias it went to.
        EXPECT_TRUE(send_print_job(aliased.t(), {name}, kSpool, name, SendMode::Plain)) << name.toStdString();
        EXPECT_EQ(file_bytes(path), name.toLatin1() + "\r\n") << name.toStdString();
    }
}

TEST_F(PrintChannel, UnknownCodePageEndsTheSend)
{
    Settings settings;
    settings.codepage = "no-such-code-page";
    TestTerminal bad(TestTerminal::default_station(), settings);
    const QString out = bad.database.path("out");
    // The code page is resolved before any output is written, so the printer file is never
    // created.
    EXPECT_THROW(send_print_job(bad.t(), {"x"}, kSpool, "file:" + out, SendMode::Plain), OutputError);
    EXPECT_EQ(file_bytes(out), "<missing>");
}

TEST_F(PrintChannel, PrintPauseWaitsTheFixedTimeOnTheClock)
{
    print_pause(tt.clock);
    ASSERT_EQ(tt.clock.pauses.size(), 1u);
    EXPECT_EQ(tt.clock.pauses[0], kPause);
}

TEST_F(ProbedSend, PacedModePausesAfterEachLineAndAsksForPaperAfterTheMarker)
{
    // Worked order: a pause after each of the three lines, and after the exact marker line is
    // written, the paper message comes before that line's pause, giving three pauses in all.
    EXPECT_TRUE(send_probed({"X", "0x030", "Y"}, SendMode::Paced));
    const std::vector<std::string> expected = {
        "pause | spool yes | X\r\n",
        "message | spool yes | X\r\n0x030\r\n",
        "pause | spool yes | X\r\n0x030\r\n",
        "pause | spool yes | X\r\n0x030\r\nY\r\n",
    };
    EXPECT_EQ(probe.events, expected);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, kPageChange);
    EXPECT_EQ(ui.messages[0].title, "");
    EXPECT_EQ(ui.messages[0].icon, Ui::Icon::None);
    EXPECT_EQ(clock.pauses, std::vector<std::chrono::microseconds>(3, kPause));
}

TEST_F(ProbedSend, MarkerIsExactTextOnly)
{
    for (const QString marker : {"0x030 ", " 0x030", "0X030"}) {
        probe.events.clear();
        EXPECT_TRUE(send_probed({"X", marker, "Y"}, SendMode::Paced));
        // Three events, one pause per line and no message: leading or trailing blanks and an
        // uppercase X keep it from being the marker.
        EXPECT_EQ(probe.events.size(), 3u) << marker.toStdString();
        EXPECT_TRUE(ui.messages.empty()) << marker.toStdString();
    }
    // Outside paced mode the marker is a line like any other.
    probe.events.clear();
    EXPECT_TRUE(send_probed({"X", "0x030"}, SendMode::Plain));
    EXPECT_TRUE(probe.events.empty());
    EXPECT_EQ(file_bytes(printer()), "X\r\n0x030\r\n");
}

TEST_F(ProbedSend, FramedModePausesBeforeTheSpoolFileAndAfterTheLastLine)
{
    // Framed mode pauses once before the spool file exists and once after the whole job is
    // written, not between lines.
    EXPECT_TRUE(send_probed({"A", "B"}, SendMode::Framed));
    const std::vector<std::string> expected = {
        "pause | spool no | <missing>",
        "pause | spool yes | A\r\nB\r\n",
    };
    EXPECT_EQ(probe.events, expected);
}

TEST_F(ProbedSend, NothingIsPacedOnceTheOutputFailed)
{
    // An empty printer path fails at open, and no pause or message follows once the output has
    // failed.
    EXPECT_FALSE(send_print_job(probed, {"X", "0x030", "Y"}, kSpool, "", SendMode::Paced));
    EXPECT_TRUE(probe.events.empty());
    EXPECT_TRUE(file_bytes(probed.log.path()).contains("not printed"));
}
