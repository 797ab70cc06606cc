#include "printing/print_channel.h"
#include "printing_support.h"
#include "silent_printer.h"
#include "test_terminal.h"
#include "widget_app.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace quil;
using namespace quil::test;

namespace {

// Network printers on 127.0.0.1 only: another address may seem to answer here.
class NetworkPrinter : public ::testing::Test {
protected:
    // The one application of this program; the screen tests need it to be a
    // QApplication.
    static void SetUpTestSuite() { widget_app(); }

    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0)); }

    QString address() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort()); }

    // Everything the printer side got until the terminal closed the connection.
    QByteArray received()
    {
        if (!server.hasPendingConnections() && !server.waitForNewConnection(3000))
            return QByteArrayLiteral("<no connection>");
        QTcpSocket* socket = server.nextPendingConnection();
        QByteArray bytes;
        while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(3000))
            bytes += socket->readAll();
        return bytes + socket->readAll();
    }

    QTcpServer server;
};

Settings short_timeout()
{
    Settings settings;
    settings.printer_timeout = 1;
    return settings;
}

} // namespace

TEST_F(NetworkPrinter, ListenerGetsTheJobThroughAnAlias)
{
    Settings settings;
    settings.printer_aliases = {{"KASA", address()}};
    TestTerminal tt(TestTerminal::default_station(), settings);
    EXPECT_TRUE(send_print_job(tt.t(), {"A", "", control({0x1B, 0x69}), "ğ"}, "hesyaz.txt", "\\\\KASA\\EPSON",
                               SendMode::Plain));
    EXPECT_EQ(hex(received()), hex("\x41\x0D\x0A\x0D\x0A\x1B\x69\x0D\x0A\xF0\x0D\x0A"));
    EXPECT_FALSE(QFile::exists(tt.t().log.path()));
}

TEST_F(NetworkPrinter, RefusedPortIsAFailedOpen)
{
    const QString closed = address();
    server.close();
    TestTerminal tt(TestTerminal::default_station(), short_timeout());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(send_print_job(tt.t(), {"A"}, "siparis.txt", closed, SendMode::Plain));
    EXPECT_LT(elapsed.elapsed(), 1000);
    const QString log = QString::fromUtf8(file_bytes(tt.t().log.path()));
    EXPECT_TRUE(log.contains("cannot open printer") && log.contains("refused")) << log.toStdString();
}

// The printer accepts the connection but takes no data (out of paper, jammed):
// once the socket buffers are full the send gives up after the timeout. The 16 MB
// job (more than the buffers take) costs time to prepare on a busy machine, so the
// bound is the same job's print to a file plus the timeout and a margin.
TEST_F(NetworkPrinter, PrinterThatNeverReadsHoldsTheTerminalOnlyForTheTimeout)
{
    TestTerminal tt(TestTerminal::default_station(), short_timeout());
    const PrintJob job(64 * 1024, QString(255, 'x'));
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(send_print_job(tt.t(), job, "hesyaz.txt", "file:" + tt.database.path("job.prn"), SendMode::Plain));
    const qint64 to_file = elapsed.restart();
    EXPECT_FALSE(send_print_job(tt.t(), job, "hesyaz.txt", address(), SendMode::Plain));
    EXPECT_LT(elapsed.elapsed(), to_file + 2500);
    const QString log = QString::fromUtf8(file_bytes(tt.t().log.path()));
    EXPECT_TRUE(log.contains("writing to printer") && log.contains("took no data")) << log.toStdString();
}

// A printer that never accepts the connection: the send gives up after the
// timeout, and all that time the screen is asked to keep painting.
TEST_F(NetworkPrinter, WaitForAPrinterThatNeverAnswersKeepsTheScreenPainting)
{
    SilentPrinter silent;
    TestTerminal tt(TestTerminal::default_station(), short_timeout());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(send_print_job(tt.t(), {"A"}, "siparis.txt", silent.address(), SendMode::Plain));
    EXPECT_LT(elapsed.elapsed(), 2000);
    const QString log = QString::fromUtf8(file_bytes(tt.t().log.path()));
    EXPECT_TRUE(log.contains("cannot open printer") && log.contains("timed out")) << log.toStdString();
    EXPECT_GT(tt.ui.painting_waits, 20) << "about one every 15 ms for a second";
    EXPECT_EQ(tt.ui.printing_depth, 0);
}
