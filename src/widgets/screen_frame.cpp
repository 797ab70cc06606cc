/*
 * Lays strips over the top edge of a dialog screen: a dark title bar with a caption and close key
 * in full-screen mode, a server-out-of-reach strip and a strip of notice sentences. frame_screen
 * creates the frame as a child of the screen, so Qt deletes it with the screen. The frame listens
 * to Notices and filters the screen's events. Each change runs refresh, which decides what is
 * visible, then place, which sizes the frame and moves the screen's own layout below it with a top
 * contents margin.
 */
#include "widgets/screen_frame.h"

#include "core/notices.h"
#include "core/ui.h"
#include "terminal/terminal.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quil {

namespace {

constexpr int kTouchSize = 64;
constexpr int kCaptionPoints = 16;

QLabel* strip(const QString& name, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    // The strip starts hidden; refresh decides whether it shows.
    label->hide();
    return label;
}

// A child of the screen laid over its top edge; the screen's top contents margin
// keeps its own layout below it.
class ScreenFrame : public QWidget {
public:
    ScreenFrame(QDialog* screen, Notices& notices)
        : QWidget(screen), screen_(screen), notices_(notices), title_bar_(new QWidget(this)),
          caption_(new QLabel(title_bar_)), close_(new QPushButton(QStringLiteral("\u2715"), title_bar_)),
          out_of_reach_(strip(
              QStringLiteral("lblServerOutOfReach"),
              QStringLiteral("background: #c62828; color: white; font-size: 16pt; font-weight: bold; padding: 8px;"),
              this)),
          notice_(
              strip(QStringLiteral("lblNotice"),
                    QStringLiteral("background: %1; color: #3e2723; font-size: 16pt; font-weight: bold; padding: 8px;"
                                   "border-bottom: 2px solid #b28704;")
                        .arg(kNoticeBackground.name()),
                    this))
    {
        setObjectName(QStringLiteral("pnlScreenFrame"));
        title_bar_->setObjectName(QStringLiteral("pnlTitleBar"));
        title_bar_->setStyleSheet(QStringLiteral("#pnlTitleBar { background: #263845; }"
                                                 "#lblTitleBar { color: white; }"));
        title_bar_->setAttribute(Qt::WA_StyledBackground);
        caption_->setObjectName(QStringLiteral("lblTitleBar"));
        QFont caption_font = caption_->font();
        caption_font.setPointSize(kCaptionPoints);
        caption_font.setBold(true);
        caption_->setFont(caption_font);
        caption_->setMinimumHeight(kTouchSize);
        close_->setObjectName(QStringLiteral("btnTitleClose"));
        close_->setFixedSize(kTouchSize, kTouchSize);
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setFont(caption_font);
        // Exactly what the close box does: the window is asked to close.
        connect(close_, &QPushButton::clicked, screen_, &QWidget::close);

        auto* title_row = new QHBoxLayout(title_bar_);
        title_row->setContentsMargins(12, 0, 0, 0);
        title_row->addWidget(caption_, 1);
        title_row->addWidget(close_);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(title_bar_);
        layout->addWidget(out_of_reach_);
        layout->addWidget(notice_);
        // The out-of-reach text never changes; only the strip's visibility does.
        out_of_reach_->setText(kServerOutOfReachText);

        // The listener id is forgotten in the destructor, so Notices stops calling refresh on a
        // deleted frame.
        listener_ = notices_.listen([this] { refresh(); });
        screen_->installEventFilter(this);
        // Sets the first state before any notice or screen event arrives.
        refresh();
    }

    ~ScreenFrame() override { notices_.forget(listener_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == screen_) {
            switch (event->type()) {
            case QEvent::Resize:
                place();
                break;
            case QEvent::WindowTitleChange:
            case QEvent::Show:
                refresh();
                break;
            default:
                break;
            }
        }
        // The screen's events are only watched, never consumed.
        return QWidget::eventFilter(watched, event);
    }

private:
    bool has_close_box() const
    {
        const Qt::WindowFlags flags = screen_->windowFlags();
        // Without CustomizeWindowHint the screen keeps its default decorations, close box
        // included. With it, only an explicit WindowCloseButtonHint gives one.
        return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint);
    }

    void refresh()
    {
        const bool full_screen = screens_full_screen();
        // The bar stands in for the window decorations, and only when screens run full screen.
        title_bar_->setVisible(full_screen);
        caption_->setText(screen_->windowTitle());
        close_->setVisible(full_screen && has_close_box());
        out_of_reach_->setVisible(notices_.out_of_reach());
        const QStringList sentences = notices_.sentences();
        // One paragraph: on a small screen the strip then takes no more lines than it must.
        notice_->setText(sentences.join(QLatin1Char(' ')));
        notice_->setVisible(!sentences.isEmpty());
        place();
    }

    // The strips over the screen's full width; the screen's layout starts below.
    void place()
    {
        const bool any =
            title_bar_->isVisibleTo(this) || out_of_reach_->isVisibleTo(this) || notice_->isVisibleTo(this);
        // Word-wrapped strips need the height for the screen's width. When the layout reports none
        // (-1), the size hint is used instead.
        const int height = any ? layout()->heightForWidth(screen_->width()) : 0;
        const int shown = height > 0 ? height : (any ? sizeHint().height() : 0);
        setGeometry(0, 0, screen_->width(), shown);
        setVisible(any);
        raise();
        // This is the change from the margin set last time: strips 64 high over a margin of 0 give
        // 64, and hiding them all later gives -64.
        const int grown = shown - screen_->contentsMargins().top();
        if (grown == 0)
            return;
        // A screen of fixed size grows by the strips instead of squeezing its controls.
        if (screen_->minimumHeight() == screen_->maximumHeight())
            screen_->setFixedHeight(screen_->height() + grown);
        screen_->setContentsMargins(0, shown, 0, 0);
    }

    QDialog* screen_;
    Notices& notices_;
    QWidget* title_bar_;
    QLabel* caption_;
    QPushButton* close_;
    QLabel* out_of_reach_;
    QLabel* notice_;
    int listener_ = 0;
};

} // namespace

void frame_screen(QDialog* screen, Notices& notices) { new ScreenFrame(screen, notices); }

// True only for the value 1. An unset, empty or non-numeric variable gives 0 and so false.
bool screens_full_screen() { return qEnvironmentVariableIntValue("QUIL_FULL_SCREEN") == 1; }

} // namespace quil
