#pragma once

#include "core/settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quil::test {

// A number key of quil.conf at an edge of the whole numbers it accepts, or one past
// that edge.
struct SettingsEdge {
    QString group; // "connection"
    QString key;   // "port"
    int value = 0;
    bool accepted = false;
    int lowest = 0;
    int highest = 0;
    int Settings::*setting = nullptr; // where the value lands

    // The lines of quil.conf that set it; a group may come twice in the file.
    QByteArray conf() const;
    // As the file shows it: "[connection] port=70000".
    QString shown() const;
    // What refuses it: "[connection] port=70000 is not valid; accepted values: whole
    // numbers from 1 to 65535".
    QString refusal() const;
};

// Every number key of quil.conf (README, "Configuration") at four values: one below
// its lowest, its lowest, its highest and one above its highest.
QList<SettingsEdge> settings_edges();

} // namespace quil::test
