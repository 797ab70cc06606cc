#pragma once

#include <QSplashScreen>

class QLabel;
class QProgressBar;

namespace quil {

// The start-up splash: program name, version and a progress bar (0 to 100,
// shown as "N%"). It closes by itself after its display time.
class Splash : public QSplashScreen {
public:
    Splash();
    void UpdateProgress(int Percentage);
    int progress() const;

private:
    QLabel* program_name_;
    QLabel* version_;
    QProgressBar* progress_;
};

} // namespace quil
