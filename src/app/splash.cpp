/*
 * Draws the start-up splash on a plain 480x240 pixmap. The program name and version sit centred
 * between two stretches, with a 0 to 100 progress bar below them. A single-shot timer closes the
 * splash 1500 ms after it is constructed, whether or not it was ever shown.
 */
#include "app/splash.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace quil {

namespace {
constexpr int kDisplayMilliseconds = 1500;
}

Splash::Splash()
{
    QPixmap background(480, 240);
    background.fill(QColor(0x1f, 0x3a, 0x5f));
    setPixmap(background);
    auto* layout = new QVBoxLayout(this);
    program_name_ = new QLabel(QStringLiteral("Quil"), this);
    program_name_->setObjectName(QStringLiteral("program_name"));
    program_name_->setStyleSheet(QStringLiteral("color: white; font-size: 48px; font-weight: bold;"));
    version_ = new QLabel(QStringLiteral("   ") + QCoreApplication::applicationVersion(), this);
    version_->setObjectName(QStringLiteral("version"));
    version_->setStyleSheet(QStringLiteral("color: #cfd8e3; font-size: 16px;"));
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setFormat(QStringLiteral("%p%"));
    layout->addStretch();
    layout->addWidget(program_name_, 0, Qt::AlignHCenter);
    layout->addWidget(version_, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addWidget(progress_);
    // The timer is tied to this object, so it is dropped if the splash is destroyed before it
    // fires.
    QTimer::singleShot(kDisplayMilliseconds, this, &QWidget::close);
}

// QProgressBar ignores a value outside 0 to 100, so such a call leaves the bar as it was.
void Splash::UpdateProgress(int Percentage) { progress_->setValue(Percentage); }

int Splash::progress() const { return progress_->value(); }

} // namespace quil
