#include "widgets/touch_widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

namespace quil {

namespace {

constexpr int kButtonHeight = 64;
constexpr int kListRowHeight = 48;
constexpr int kFontPoints = 15;

class TouchLabel : public QLabel {
public:
    TouchLabel(QWidget* parent, std::function<void()> on_click) : QLabel(parent), on_click_(std::move(on_click)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && on_click_)
            on_click_();
        QLabel::mousePressEvent(event);
    }

private:
    std::function<void()> on_click_;
};

} // namespace

void touch_font(QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSize(kFontPoints);
    widget->setFont(font);
}

QPushButton* touch_button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumHeight(kButtonHeight);
    button->setMinimumWidth(kButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setFocusPolicy(Qt::NoFocus);
    touch_font(button);
    return button;
}

QTableWidget* touch_list(const QString& name, const QStringList& headers, QWidget* parent)
{
    auto* list = new QTableWidget(0, int(std::max<qsizetype>(1, headers.size())), parent);
    list->setObjectName(name);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(kListRowHeight);
    list->horizontalHeader()->setStretchLastSection(true);
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (headers.isEmpty())
        list->horizontalHeader()->hide();
    else
        list->setHorizontalHeaderLabels(headers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    touch_font(list);
    return list;
}

void size_columns_to_content(QTableWidget* list, int stretched)
{
    QHeaderView* header = list->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(stretched, QHeaderView::Stretch);
}

void fill_list(QTableWidget* list, const Rows& rows, const std::function<QString(const Row&, int)>& cell,
               const QList<int>& numeric)
{
    list->clearContents();
    list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < list->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(cell(rows[r], c));
            if (numeric.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list->setItem(r, c, item);
        }
}

QLabel* touch_label(const QString& name, QWidget* parent, std::function<void()> on_click)
{
    auto* label = new TouchLabel(parent, std::move(on_click));
    label->setObjectName(name);
    label->setMinimumHeight(kButtonHeight);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    touch_font(label);
    return label;
}

} // namespace quil
