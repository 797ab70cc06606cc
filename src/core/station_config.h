#pragma once

#include <QByteArray>
#include <QString>

namespace quil {

// The station configuration cut from POS.INI by fixed line and column
// (mudy_data_frm's members). Nothing is trimmed.
struct StationConfig {
    QString Modul;
    QString Server;
    QString DataBase;
    QString krkt;   // "1": stock-count check on
    QString tumyaz; // food-ticket printer path, "0": none
    QString sat;    // grid columns
    QString gar;    // station waiter
    QString ppos;   // default hall
};

StationConfig parse_pos_ini(const QByteArray& content);

// Reads POS.INI from `directory`; returns false when the file does not exist.
bool read_pos_ini(const QString& directory, StationConfig* config);

} // namespace quil
