/*
 * Tests the sign-in rules that run before any screen. `sign_in` takes a hall and the code on a
 * sign-in keypad display. It returns the waiter's name only for a code whose row has the role
 * "Garson", and only then passes each hall's port to a callback. `sign_in_halls` and
 * `sign_in_skips_code` decide what the screen offers. `touch_serial_port` is checked against a
 * pseudo terminal. The fixture seeds five users and three halls and records the ports handed to
 * the callback.
 */
#include "core/keypad.h"
#include "prompt/login.h"
#include "test_terminal.h"
#include "widget_app.h"

#include <gtest/gtest.h>

#include <QSerialPort>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace quil;
using quil::test::TestTerminal;

namespace {

class SignInTest : public ::testing::Test {
protected:
    // An empty station waiter keeps the code step on, so every case below goes through the typed
    // code.
    SignInTest() : tt(station(""), settings())
    {
        // Code 3333 belongs to an administrator and a waiter alike, and 4444 carries its role in
        // capitals; the cases below expect Selin for the first and a refusal for the second.
        const QVariantList users[] = {
            {"Ahmet", "1111", "Garson"}, {"Müdür", "9999", "Admin"},  {"Şef", "3333", "Admin"},
            {"Selin", "3333", "Garson"}, {"Küçük", "4444", "GARSON"},
        };
        for (const QVariantList& user : users)
            tt.sql("INSERT INTO Q_Userkontrol (username, pwd, bolum) VALUES (?, ?, ?)", user);
        // The three halls come back in insertion order, and the touched list of a sign-in follows
        // it: Salon's alias target, Paket's own path, then Bahçe's empty port.
        tt.sql("INSERT INTO Q_Admin (hall_name, takeaway, which_port) VALUES ('Salon', 0, 'COM1')");
        // Paket is a take-away point, so it is missing from `sign_in_halls` but its port is still
        // touched on a sign-in.
        tt.sql("INSERT INTO Q_Admin (hall_name, takeaway, which_port) VALUES ('Paket', 1, '/dev/ttyS9')");
        tt.sql("INSERT INTO Q_Admin (hall_name, takeaway, which_port) VALUES ('Bahçe', 0, '')");
    }

    static StationConfig station(const QString& gar)
    {
        StationConfig config = TestTerminal::default_station();
        config.ppos = "Salon";
        config.gar = gar;
        return config;
    }
    static Settings settings()
    {
        Settings s;
        // Salon's port COM1 maps to this path, so the callback receives "/dev/ttyUSB0" and not
        // "COM1".
        s.printer_aliases.insert("COM1", "/dev/ttyUSB0");
        return s;
    }

    // Puts the typed code on the display first, because `sign_in` reads it from there; the lambda
    // only records ports, so no device is opened.
    std::optional<QString> sign_in_with(const QString& hall, const QString& typed)
    {
        code.set_text(typed);
        return sign_in(tt.t(), hall, code, [this](const QString& port) { touched.append(port); });
    }

    TestTerminal tt;
    // The display is kept across cases; each case sets its text anew, and the text left after the
    // call is part of what is checked.
    KeypadDisplay code{KeypadKind::SignIn};
    QStringList touched;
};

} // namespace

TEST_F(SignInTest, WaiterCodesOnly)
{
    struct Case {
        const char* what;
        QString hall;
        QString code;
        std::optional<QString> opens_for;
        QString display_after;
    };
    // A refused code leaves "0" on the display, while an accepted one leaves the code. An empty
    // hall returns nothing and leaves the display untouched, even for a wrong code. A hall missing
    // from Q_Admin, such as Teras, still signs in.
    const Case cases[] = {
        {"waiter", "Salon", "1111", "Ahmet", "1111"},
        {"administrator", "Salon", "9999", {}, "0"},
        {"code shared by an administrator and a waiter", "Salon", "3333", "Selin", "3333"},
        {"role in other letters", "Salon", "4444", {}, "0"},
        {"unknown code", "Salon", "1234", {}, "0"},
        {"hall not in the list", "Teras", "1111", "Ahmet", "1111"},
        {"empty hall does nothing", "", "1111", {}, "1111"},
        {"empty hall with a wrong code", "", "1234", {}, "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touched.clear();
        EXPECT_EQ(sign_in_with(c.hall, c.code), c.opens_for);
        EXPECT_EQ(code.text(), c.display_after);
        // The serial port of every hall is opened and closed only on a sign-in, by
        // its quil.conf path where one is given.
        EXPECT_EQ(touched, c.opens_for ? (QStringList{"/dev/ttyUSB0", "/dev/ttyS9", ""}) : QStringList());
    }
    // No case raised a message, so a refused code at this level is silent.
    EXPECT_TRUE(tt.ui.messages.empty());
}

TEST_F(SignInTest, HallListLeavesOutTakeAwayPoints)
{
    // Paket (takeaway 1) is left out; the other two keep their insertion order.
    EXPECT_EQ(sign_in_halls(tt.t()), (QStringList{"Salon", "Bahçe"}));
    EXPECT_FALSE(sign_in_skips_code(tt.t()));
    // A station with a fixed waiter skips the code and has no hall list to offer.
    TestTerminal with_waiter(station("Ahmet"));
    EXPECT_TRUE(sign_in_skips_code(with_waiter.t()));
    EXPECT_TRUE(sign_in_halls(with_waiter.t()).isEmpty());
}

TEST(SerialPortTouch, FailsSilentlyAndLeavesThePortAsFound)
{
    quil::test::widget_app();
    // Covers an empty name, an alias that may not resolve, a missing path and a non-terminal
    // device; none may throw.
    for (const QString& port : {QString(), QString("COM1"), QString("/nonexistent/tty"), QString("/dev/null")})
        EXPECT_NO_THROW(touch_serial_port(port)) << port.toStdString();

    // A pseudo terminal stands in for the serial device of a hall.
    int master = -1;
    int slave = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    // Non-default settings (38400 baud, 7 data bits, parity, two stop bits) make any change by the
    // touch show up.
    cfsetspeed(&before, B38400);
    before.c_cflag = (before.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB;
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &before), 0) << strerror(errno);
    // The comparison below is made against what the terminal accepted, not what was asked, because
    // it may drop some flags.
    ASSERT_EQ(tcgetattr(slave, &before), 0); // what the device took of it

    touch_serial_port(QString::fromLocal8Bit(name));

    // Closed again with the line settings it had: the printer's own program can
    // take the port right away.
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(cfgetospeed(&after), speed_t(B38400));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    QSerialPort again;
    again.setPortName(QString::fromLocal8Bit(name));
    // Opening the port again right away shows the touch left it closed.
    EXPECT_TRUE(again.open(QIODevice::ReadWrite)) << again.errorString().toStdString();
    again.close();
    ::close(slave);
    ::close(master);
}
