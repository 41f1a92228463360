/*
 * Shows the rows of a GridModel as a pick list in a frame next to a grid cell and passes the
 * clicked row back to the grid. setModel() makes one column for each field, in the model's order,
 * so one index serves the fields, cols_ and the view alike. The column setters come after it, as
 * it starts the columns afresh. openUnder() then sizes, places and shows the frame and looks for
 * the given text.
 */
#include "platform/grid/DropDown.h"

#include "platform/grid/GridPrivate.h"
#include "platform/sys/Format.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace vk::grid {

DropDown::DropDown(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Neither the frame nor the list takes the focus, so it can stay in the grid while the list is
    // open.
    setFocusPolicy(Qt::NoFocus);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("dropDownList"));
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->verticalHeader()->setVisible(false);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->setWordWrap(false);
    view_->viewport()->installEventFilter(this);
    delegate_ = new CellDelegate(nullptr, this, this);
    view_->setItemDelegate(delegate_);
    lay->addWidget(view_);
    hide();
}

DropDown::~DropDown() = default;

void DropDown::setModel(GridModel* model)
{
    model_ = model;
    cols_.clear();
    if (model_) {
        for (const QString& f : model_->fields()) {
            Column c;
            c.field = f;
            c.caption = f;
            cols_.push_back(c);
        }
        if (listField_.isEmpty() && !cols_.isEmpty())
            listField_ = cols_.first().field;
    }
    // The captions are read from cols_ when asked for, so a later setColumnCaption() needs no new
    // proxy.
    auto* proxy = new CaptionProxy(
        [this](int s) { return s >= 0 && s < cols_.size() ? cols_.at(s).caption : QString(); }, this);
    proxy->setSourceModel(model_);
    QAbstractItemModel* old = view_->model();
    view_->setModel(proxy);
    // The view does not own its model, so the old proxy is deleted here, once the view has the new
    // one.
    if (old && old->parent() == this)
        old->deleteLater();
    applyColumns();
}

void DropDown::applyColumns()
{
    if (!view_->model())
        return;
    for (int c = 0; c < cols_.size(); ++c) {
        view_->setColumnHidden(c, !cols_.at(c).visible);
        view_->setColumnWidth(c, vk::sys::twipsToPixels(cols_.at(c).widthTwips, this));
    }
    view_->viewport()->update();
}

// Each setter writes one member and brings the view up to date at once; a column out of range is
// ignored.
#define VK_DD_SETTER(name, member, type)         \
    void DropDown::name(int col, type v)          \
    {                                             \
        if (col < 0 || col >= cols_.size())       \
            return;                               \
        cols_[col].member = v;                    \
        applyColumns();                           \
    }
VK_DD_SETTER(setColumnVisible, visible, bool)
VK_DD_SETTER(setColumnWidth, widthTwips, int)
VK_DD_SETTER(setColumnAlignment, alignment, Qt::Alignment)
VK_DD_SETTER(setColumnNumberFormat, numberFormat, const QString&)
VK_DD_SETTER(setColumnCaption, caption, const QString&)
#undef VK_DD_SETTER

const Column& DropDown::column(int col) const
{
    // Static, so that the reference returned for a bad index stays valid.
    static const Column none;
    return (col >= 0 && col < cols_.size()) ? cols_.at(col) : none;
}

int DropDown::rowCount() const
{
    return model_ ? model_->rows() : 0;
}

QVariant DropDown::value(int row, const QString& field) const
{
    return model_ ? model_->value(row, field) : QVariant();
}

QVariant DropDown::value(int row, int col) const
{
    return model_ ? model_->value(row, col) : QVariant();
}

int DropDown::currentRow() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DropDown::setCurrentRow(int row)
{
    if (!view_->model() || row < 0 || row >= rowCount())
        return;
    model_->fetchTo(row);
    // The current cell has to be in a visible column, as scrollTo() does nothing for a hidden one.
    int col = 0;
    for (int c = 0; c < cols_.size(); ++c)
        if (cols_.at(c).visible) {
            col = c;
            break;
        }
    const QModelIndex i = view_->model()->index(row, col);
    view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(i);
}

bool DropDown::positionOn(const QString& text)
{
    if (!model_ || text.isEmpty())
        return false;
    const int lc = model_->fieldIndex(listField_);
    if (lc < 0)
        return false;
    const Column& c = cols_.at(lc);
    for (int r = 0; r < rowCount(); ++r) {
        // Compares the text as displayed, ignoring case: "ab" stops at the first row shown as
        // "Abc".
        if (DisplayText(c, model_->value(r, lc)).startsWith(text, Qt::CaseInsensitive)) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

void DropDown::openUnder(Grid* grid, const QRect& cellRectInGrid, const QString& text)
{
    grid_ = grid;
    QWidget* host = grid->window();
    // As a child of the window the list can reach beyond the grid's edges. setParent() hides it,
    // so the show() below is needed.
    if (parentWidget() != host)
        setParent(host);
    setFont(grid->font());
    view_->setFont(grid->font());
    const int rh = QFontMetrics(grid->font()).height() + 6;
    view_->verticalHeader()->setDefaultSectionSize(rh);
    view_->horizontalHeader()->setFixedHeight(rh + 2);
    applyColumns();
    // The bare 2 is the layout margin of 1 on both sides; room for the scroll bar is kept even
    // when the rows fit.
    int w = 2 * frameWidth() + 2 + view_->verticalScrollBar()->sizeHint().width() + 2 * view_->frameWidth();
    for (int c = 0; c < cols_.size(); ++c)
        if (cols_.at(c).visible)
            w += view_->columnWidth(c);
    // With visibleRows_ at 8, 3 rows give a height of 3 rows, 50 give 8, and an empty list still
    // gets 1.
    const int shown = qBound(1, rowCount(), qMax(1, visibleRows_));
    const int h = 2 * frameWidth() + 2 + 2 * view_->frameWidth() + rh + 2 + rh * shown;
    QPoint at = grid->mapTo(host, cellRectInGrid.bottomLeft() + QPoint(0, 1));
    // A list that would pass the window's lower edge goes above the cell if it fits there. In a
    // window 400 high, a list 88 high under a cell from 350 to 369 would end at 370 + 88 = 458, so
    // it opens at 350 - 88 = 262.
    if (at.y() + h > host->height()) {
        const int above = grid->mapTo(host, cellRectInGrid.topLeft()).y() - h;
        if (above >= 0)
            at.setY(above);
    }
    if (at.x() + w > host->width())
        at.setX(qMax(0, host->width() - w));
    setGeometry(at.x(), at.y(), w, h);
    raise();
    show();
    // Runs after the frame has its geometry, so the scrolling works on the final size. Without a
    // match the first row becomes current.
    if (!positionOn(text) && rowCount() > 0)
        setCurrentRow(0);
}

bool DropDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex i = view_->indexAt(me->position().toPoint());
        if (i.isValid() && grid_ && me->button() == Qt::LeftButton) {
            QPointer<Grid> g = grid_;
            setCurrentRow(i.row());
            g->chooseDropDownRow(i.row());
        }
        // Presses end here, also those beside a row or with another button, so the view does not
        // handle them itself.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace vk::grid
