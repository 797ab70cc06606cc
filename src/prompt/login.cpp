#include "prompt/login.h"

#include "core/keypad.h"
#include "prompt/code_prompt.h"
#include "terminal/terminal.h"

#include <QSerialPort>

namespace quil {

QStringList sign_in_halls(Terminal& t)
{
    QStringList halls;
    for (const Row& row : t.db.select(QStringLiteral("SELECT hall_name FROM Q_Admin WHERE takeaway = ?"), {0}))
        halls.append(row.text(QStringLiteral("hall_name")));
    return halls;
}

bool sign_in_skips_code(const Terminal& t) { return !t.station.gar.isEmpty(); }

bool sign_in(Terminal& t, const QString& hall, KeypadDisplay& code, const PortTouch& touch)
{
    if (hall.isEmpty())
        return false;
    if (!find_user_code(t.db, code.text(), kWaiterRole)) {
        code.clear();
        return false;
    }
    for (const Row& row : t.db.select(QStringLiteral("SELECT which_port FROM Q_Admin"))) {
        const QString port = row.text(QStringLiteral("which_port"));
        touch(t.settings.printer_aliases.value(port, port));
    }
    return true;
}

void touch_serial_port(const QString& port)
{
    if (port.trimmed().isEmpty())
        return;
    QSerialPort serial;
    serial.setPortName(port);
    serial.setBaudRate(QSerialPort::Baud9600);
    serial.setDataBits(QSerialPort::Data8);
    serial.setParity(QSerialPort::NoParity);
    serial.setStopBits(QSerialPort::OneStop);
    serial.setFlowControl(QSerialPort::NoFlowControl);
    if (serial.open(QIODevice::ReadWrite)) {
        serial.setDataTerminalReady(false);
        serial.setRequestToSend(false);
    }
    serial.close();
}

} // namespace quil
