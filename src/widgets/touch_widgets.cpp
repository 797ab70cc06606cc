/*
 * Factory and setup functions that size Qt widgets for a finger: larger fonts, tall buttons and
 * rows, wide scroll bars and drag scrolling. Lists come from touch_list with stretching columns.
 * keep_columns_whole switches a list to fixed widths that fit_whole_columns computes, and it
 * attaches a WholeColumns filter that runs that computation again on each viewport resize.
 * touch_combo gives a combo box tall rows through TallRows and an OpenOnTouch filter that opens
 * its popup on release.
 */
#include "widgets/touch_widgets.h"

#include "terminal/place_text.h"
#include "terminal/selection.h"
#include "widgets/drag_scrolling.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace quil {

namespace {

constexpr int kButtonHeight = 64;
constexpr int kListRowHeight = 48;
constexpr int kFontPoints = 15;
constexpr int kScrollBarWidth = 36;

// Reacts on press, not release, and then passes the event on to QLabel.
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

// Fits the columns again whenever the list's visible area changes size.
class WholeColumns : public QObject {
public:
    // Parented to the list, so it is destroyed with it. It watches the viewport because the
    // columns share the viewport's width, not the whole widget's width.
    WholeColumns(QTableWidget* list, int giving_way) : QObject(list), list_(list), giving_way_(giving_way)
    {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit_whole_columns(list_, giving_way_);
        // Never consumes the event; the resize still reaches the viewport.
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget* list_;
    int giving_way_;
};

class TallRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        // Keeps the default width but raises the height to kListRowHeight, so short entries still
        // get a finger-sized row.
        return {hint.width(), std::max(hint.height(), kListRowHeight)};
    }
};

// Opens the list of a box when a touch anywhere on it ends. Opened at the press,
// the list would take the release of that same touch (the list lies under the
// finger) and shut at once.
class OpenOnTouch : public QObject {
public:
    explicit OpenOnTouch(QComboBox* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Swallowing the press keeps QComboBox from opening the popup itself at the press.
            return true;
        case QEvent::MouseButtonRelease:
            // A release outside the watched widget, for example after the finger slid off, opens
            // nothing.
            if (static_cast<QWidget*>(watched)->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                box_->showPopup();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QComboBox* box_;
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
    // A press leaves the focus where it was, for example on a field the touch keyboard types into.
    button->setFocusPolicy(Qt::NoFocus);
    touch_font(button);
    return button;
}

QTableWidget* touch_list(const QString& name, const QStringList& headers, QWidget* parent)
{
    // At least one column, so column 0 exists for the stretch mode below even when headers is
    // empty.
    auto* list = new QTableWidget(0, int(std::max<qsizetype>(1, headers.size())), parent);
    list->setObjectName(name);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(kListRowHeight);
    list->horizontalHeader()->setStretchLastSection(true);
    // Column 0 and the last column stretch; with a single column they are the same one.
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (headers.isEmpty())
        list->horizontalHeader()->hide();
    else
        list->setHorizontalHeaderLabels(headers);
    touch_scrolling(list);
    touch_font(list);
    return list;
}

void keep_columns_whole(QTableWidget* list, int giving_way)
{
    QHeaderView* header = list->horizontalHeader();
    // Undoes touch_list's stretching, so only fit_whole_columns sets the widths.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    list->setWordWrap(true);
    list->verticalHeader()->setMinimumSectionSize(kListRowHeight);
    // Rows grow to fit wrapped text but never drop below the touch row height.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    new WholeColumns(list, giving_way);
    fit_whole_columns(list, giving_way);
}

void fit_whole_columns(QTableWidget* list, int giving_way)
{
    const int width = list->viewport()->width();
    int left = width;
    for (int column = 0; column < list->columnCount(); ++column) {
        if (column == giving_way)
            continue;
        // QTableView keeps its override protected; the view's own is public.
        const QAbstractItemView* view = list;
        const int wanted = std::max(list->horizontalHeader()->sectionSizeHint(column), view->sizeHintForColumn(column));
        // Example: viewport 800, giving_way 1, column 0 wants 150 and column 2 wants 500, which is
        // capped to 400; column 1 then gets 800 - 150 - 400 = 250.
        const int given = std::min(wanted, width / 2);
        list->setColumnWidth(column, given);
        left -= given;
    }
    // If the other columns already fill the width, the giving-way column gets 0 rather than a
    // negative width.
    list->setColumnWidth(giving_way, std::max(0, left));
}

void fill_list(QTableWidget* list, const Rows& rows, const std::function<QString(const Row&, int)>& cell,
               const QList<int>& numeric)
{
    // Keeps the header labels and the column count; only the cells are dropped.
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

void touch_scrolling(QAbstractItemView* view)
{
    // Appends to the existing style sheet, so rules set earlier on the view are kept.
    view->setStyleSheet(view->styleSheet() +
                        QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(kScrollBarWidth));
    // Per-pixel scrolling lets a drag move the list smoothly rather than jumping a row at a time.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    new DragScrolling(view);
}

void touch_combo(QComboBox* box)
{
    box->setItemDelegate(new TallRows(box));
    auto* open = new OpenOnTouch(box);
    box->installEventFilter(open);
    // An editable box's line edit gets the same filter; otherwise a touch on its text would not
    // open the list.
    if (QLineEdit* field = box->lineEdit())
        field->installEventFilter(open);
}

QLabel* place_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblWhere"));
    label->setAlignment(Qt::AlignCenter);
    touch_font(label);
    return label;
}

void show_table_place(QLabel* label, const Selection& selection)
{
    const QString text = table_place_text(selection);
    label->setText(text);
    // An empty place text hides the label, so no blank line stays under the caption.
    label->setVisible(!text.isEmpty());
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
