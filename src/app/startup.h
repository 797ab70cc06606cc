#pragma once

#include <QString>

class QApplication;

namespace quil {

// The terminal's start, in order: title, single instance, splash, configuration and
// connection, then the session (screens, sign-in, main loop). Returns the exit code.
int run_terminal(QApplication& app);

// Start-up failures: shown in a message box where a display exists, always written
// to standard error; the process then ends with a non-zero status.
inline const QString kPosIniMissing = QStringLiteral("File %1  BULUNAMADI").arg(QStringLiteral("POS.INI"));
inline const QString kConnectionFailed =
    QStringLiteral("POS ini Dosyasını Kontrol Ediniz : Sql Server a Baglantı Saglanamadı");

} // namespace quil
