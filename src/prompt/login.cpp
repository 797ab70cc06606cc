/*
 * Sign-in logic without widgets: lists the halls offered, tells whether a code is needed, and
 * checks a waiter code, after which each configured serial port is opened and closed through the
 * caller's PortTouch.
 */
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

std::optional<QString> sign_in(Terminal& t, const QString& hall, KeypadDisplay& code, const PortTouch& touch)
{
    if (hall.isEmpty())
        return std::nullopt;
    const std::optional<PromptUser> waiter = find_user_code(t.db, code.text(), kWaiterRole);
    // A code matching no waiter is cleared, so the next try starts afresh.
    if (!waiter) {
        code.clear();
        return std::nullopt;
    }
    // Every Q_Admin row is visited here, take-away points included; a port found in
    // printer_aliases is passed on as its alias.
    for (const Row& row : t.db.select(QStringLiteral("SELECT which_port FROM Q_Admin"))) {
        const QString port = row.text(QStringLiteral("which_port"));
        touch(t.settings.printer_aliases.value(port, port));
    }
    return waiter->username;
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
    // DTR and RTS are lowered only after a successful open; close runs either way.
    if (serial.open(QIODevice::ReadWrite)) {
        serial.setDataTerminalReady(false);
        serial.setRequestToSend(false);
    }
    serial.close();
}

} // namespace quil
