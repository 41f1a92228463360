/*
 * Shows a model's rows in two table views that scroll as one, the left for frozen columns, and
 * edits cells in a single line editor laid over them. Keys and mouse events from the views and the
 * editor come through eventFilter to handleKey and handleMouse, which move the cell through
 * moveCell or open an edit. An open edit must be committed before the cell moves, and a refused
 * commit stops the move. curRow_ and curCol_ are the shared position; syncViews carries them to
 * the views. Handlers may destroy the grid, so a QPointer is tested after many of the calls to
 * them.
 */
#include "platform/grid/Grid.h"

#include "platform/db/Recordset.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/GridPrivate.h"
#include "platform/input/ImText.h"
#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"
#include "platform/sys/TextFit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vk::grid {

// ---------------------------------------------------------------------------
// Texts

static bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two values that both convert to numbers compare as numbers, so the text "1" matches the
    // integer 1 and "1.0" matches 1. If either does not convert, the texts must be equal, letter
    // case included.
    bool oa = false, ob = false;
    const double da = a.toDouble(&oa), db = b.toDouble(&ob);
    if (oa && ob)
        return da == db;
    return a.toString() == b.toString();
}

// The tests run from the most special to the plainest. A check box column has no text, a value
// item wins over the number format, and a null gives an empty text before any formatting is tried.
// With an item pairing 2 and "B", the value 2 shows as "B" even when the column also has a number
// format.
QString DisplayText(const Column& c, const QVariant& v)
{
    if (c.checkBox)
        return {};
    for (const auto& item : c.valueItems)
        if (!isNullValue(v) && sameValue(item.first, v))
            return item.second;
    if (isNullValue(v))
        return {};
    if (!c.numberFormat.isEmpty())
        return vk::sys::FormatNumber(v, c.numberFormat);
    if (v.typeId() == QMetaType::Double)
        return vk::sys::PlainNumber(v.toDouble());
    return v.toString();
}

// ---------------------------------------------------------------------------
// Painting

const Column* CellDelegate::columnOf(int col) const
{
    // The same delegate class serves a grid or a drop-down list, and grid_ is looked at first. The
    // pointer returned leads into the owner's column list, so it holds only until that list
    // changes.
    if (grid_)
        return (col >= 0 && col < grid_->cols_.size()) ? &grid_->cols_.at(col) : nullptr;
    if (dd_)
        return (col >= 0 && col < dd_->cols_.size()) ? &dd_->cols_.at(col) : nullptr;
    return nullptr;
}

QVariant CellDelegate::valueOf(int row, int col) const
{
    // The value comes straight from the model by row and column and does not pass through the
    // view's index data, so the text painted is the one DisplayText makes from the raw value.
    GridModel* m = grid_ ? grid_->model_ : (dd_ ? dd_->model_ : nullptr);
    return m ? m->value(row, col) : QVariant();
}

void CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Column* c = columnOf(index.column());
    if (!c) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const int row = index.row();
    const QVariant v = valueOf(row, index.column());
    opt.text = DisplayText(*c, v);
    opt.displayAlignment = (c->alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    // The focus frame is dropped here; in a grid the current cell is shown by the selection
    // colours set below.
    opt.state &= ~QStyle::State_HasFocus;
    bool current = false;
    if (grid_) {
        // The views of a grid select nothing themselves, so the selected look is worked out from
        // the current cell. During a row drag each column of the current row counts as current,
        // which highlights the whole row. The cell under the open editor stays unhighlighted.
        opt.state &= ~QStyle::State_Selected;
        current = row == grid_->curRow_ && (index.column() == grid_->curCol_ || grid_->dragging_);
        if (current && grid_->editCol_ != index.column())
            opt.state |= QStyle::State_Selected | QStyle::State_Active;
        // The style is asked for again at every cell painted, so the row style handler runs once
        // per visible column of a row and has to be quick.
        const Style st = grid_->rowStyle(row);
        if (st.backColor.isValid())
            opt.backgroundBrush = st.backColor;
        if (st.foreColor.isValid())
            opt.palette.setColor(QPalette::Text, st.foreColor);
        if (st.bold)
            opt.font.setBold(true);
    }
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    // A number wider than its cell is drawn whole, condensed to the cell.
    QRect textRect;
    // An invalid textRect means the style draws the text as usual. It stays valid only for a
    // numeric column without value items whose text is wider than the room inside the margins, for
    // instance a text of 70 pixels in a room of 60.
    if (c->isNumeric() && c->valueItems.isEmpty() && !opt.text.isEmpty()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(margin, 0, -margin, 0);
        if (QFontMetrics(opt.font).horizontalAdvance(opt.text) <= textRect.width())
            textRect = QRect();
    }
    if (textRect.isValid()) {
        const QString text = opt.text;
        // With the text cleared, the style draws just the background and the selection; the number
        // is then drawn over them, squeezed into textRect. The text has to be copied first.
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        p->save();
        p->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        p->setPen(opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        vk::sys::DrawCondensedText(*p, textRect, opt.displayAlignment, text);
        p->restore();
    } else {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    }

    GridModel* m = grid_ ? grid_->model_ : (dd_ ? dd_->model_ : nullptr);
    if (c->checkBox && m && row < m->rows()) {
        // A box in the middle of the cell (13 x 13 unless the column sets
        // another size); a cross for a true value.
        const int side = qBound(7, c->checkSide, qMax(7, opt.rect.height() - 2));
        QRect box(0, 0, side, side);
        box.moveCenter(opt.rect.center());
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->fillRect(box, Qt::white);
        p->setPen(QPen(Qt::black, 1));
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so the rectangle is made one smaller to keep the frame on the white square.
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (isTrue(v)) {
            p->setPen(QPen(Qt::black, 2));
            // The cross keeps a quarter of the side free, but at least 3 pixels: a side of 13
            // gives 13 / 4 = 3, and a side of 20 gives 5.
            const int inset = qMax(3, side / 4);
            const QRect in = box.adjusted(inset, inset, -inset - 1, -inset - 1);
            p->drawLine(in.topLeft(), in.bottomRight());
            p->drawLine(in.bottomLeft(), in.topRight());
        }
        p->restore();
    }
    if (grid_ && current && !grid_->dragging_ && (c->dropDown || c->button)) {
        QRect b = opt.rect;
        // The button takes the last kButtonWidth pixels of the cell, and only the current cell has
        // one. handleMouse tests the same strip and placeEditor keeps the editor off it, so the
        // three must change together.
        b.setLeft(b.right() - kButtonWidth + 1);
        QStyleOptionButton bo;
        bo.rect = b;
        bo.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButtonBevel, &bo, p, w);
        QStyleOption ao;
        ao.rect = b.adjusted(3, 3, -3, -3);
        ao.palette = opt.palette;
        ao.state = QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &ao, p, w);
    }
}

// ---------------------------------------------------------------------------
// Grid

Grid::Grid(QWidget* parent) : QWidget(parent)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(10);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);

    // The proxy reads captions and tool tips through these functions, so cols_ stays their one
    // source. The index is checked because the proxy may ask about a section that cols_ does not
    // have.
    proxy_ = new CaptionProxy([this](int s) { return s >= 0 && s < cols_.size() ? cols_.at(s).caption : QString(); },
                              this, [this](int row, int col) { return cellToolTip(row, col); });
    delegate_ = new CellDelegate(this, nullptr, this);

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    leftBox_ = new QWidget(this);
    auto* lv = new QVBoxLayout(leftBox_);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    // Both views show the same proxy with the same delegate and differ only in which columns they
    // hide. The view at index 0 sits in leftBox_ and is for the frozen columns; the one at index 1
    // takes the rest of the width and is the only one shown when nothing is frozen.
    for (int i = 0; i < 2; ++i) {
        auto* v = new SplitView(i == 0 ? leftBox_ : this);
        v->setObjectName(i == 0 ? QStringLiteral("split0") : QStringLiteral("split1"));
        v->setItemDelegate(delegate_);
        v->setSelectionMode(QAbstractItemView::NoSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        v->setAutoScroll(false);
        v->setTabKeyNavigation(false);
        v->setWordWrap(false);
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->verticalHeader()->setVisible(false);
        v->horizontalHeader()->setSectionsMovable(false);
        v->horizontalHeader()->setHighlightSections(false);
        // This signal comes for widths set by the program as well as by the user's drag;
        // settingWidths_ tells them apart in userResized.
        connect(v->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int col, int, int pixels) { userResized(col, pixels); });
        // Keys and input method events arrive at the view itself, mouse events at its viewport, so
        // both need the filter.
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        v->setAttribute(Qt::WA_InputMethodEnabled, true);
        views_[i] = v;
    }
    // The frozen view has no scroll bars of its own. It follows the right one through the
    // connections below, and leftPad_ stands in for the height of the right view's horizontal bar.
    views_[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    views_[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    views_[0]->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    leftPad_ = new QWidget(leftBox_);
    leftPad_->setFixedHeight(0);
    lv->addWidget(views_[0]);
    lv->addWidget(leftPad_);
    lay->addWidget(leftBox_);
    lay->addWidget(views_[1], 1);
    leftBox_->hide();
    setFocusProxy(views_[1]);

    // Both parts move through the rows together.
    auto* a = views_[0]->verticalScrollBar();
    auto* b = views_[1]->verticalScrollBar();
    // The two connections do not run in a circle, because a scroll bar emits valueChanged only
    // when its value really changes.
    connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
    connect(b, &QScrollBar::valueChanged, this, [this] { placeEditor(); });
    connect(views_[1]->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });
    connect(views_[1]->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateFrozenWidth(); });

    // One editor serves all cells. It is a child of a viewport, so beginEdit gives it a new parent
    // when the edited column is in the other view.
    editor_ = new QLineEdit(views_[1]->viewport());
    editor_->setObjectName(QStringLiteral("gridEditor"));
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    // What is typed, pasted or composed into a cell is filtered as the input
    // boxes filter it: no control characters (a pasted line end), and input
    // beyond the column's length limit (in characters, set when the edit
    // starts) cut with a beep.
    editFilter_ = new vk::input::TextFilter(editor_);
    editFilter_->unit = vk::input::LengthUnit::Chars;
    editor_->setValidator(editFilter_);
    // textEdited comes only from the user's typing, not from setText, so filling the editor from a
    // chosen list row does not search the list again.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (openDd_ && openDd_->isOpen())
            openDd_->positionOn(t);
    });

    // Focus is watched for the whole application, since it moves between the views and the editor
    // inside the grid and only a move across the grid's border counts.
    connect(qApp, &QApplication::focusChanged, this, &Grid::focusChanged);
    // The setFont call above ran before the views were made and could not reach them. A null event
    // means no more than applying the present font, row height and header height now.
    changeEvent(nullptr);
}

Grid::~Grid()
{
    // The widget base destructor can still move the focus, and QObject drops its connections only
    // after that. Without this line focusChanged could run on a grid whose own members are already
    // gone.
    disconnect(qApp, &QApplication::focusChanged, this, &Grid::focusChanged);
}

void Grid::setModel(GridModel* model)
{
    // The edit and the list are closed while model_ and cols_ are still the ones they belong to,
    // because cancelEdit looks up the view of the edited column.
    cancelEdit();
    closeDropDown();
    model_ = model;
    // Each field of the model gets a fresh column, captioned with its name. Settings made earlier,
    // such as widths, formats and drop-downs, are gone, so callers have to set them after the
    // model.
    cols_.clear();
    needPx_.clear();
    fittedPx_.clear();
    userPx_.clear();
    if (model_) {
        const QStringList f = model_->fields();
        for (const QString& name : f) {
            Column c;
            c.field = name;
            c.caption = name;
            cols_.push_back(c);
        }
    }
    proxy_->setSourceModel(model_);
    for (SplitView* v : views_)
        v->setModel(proxy_);
    if (model_) {
        // Setting the same model again must not make modelWasReset run twice for one reset, hence
        // the unique connection.
        connect(model_, &QAbstractItemModel::modelReset, this, &Grid::modelWasReset, Qt::UniqueConnection);
    }
    curCol_ = 0;
    for (int i = 0; i < cols_.size(); ++i)
        if (cols_.at(i).visible) {
            curCol_ = i;
            break;
        }
    curRow_ = 0;
    applyColumns();
    syncViews();
}

void Grid::modelWasReset()
{
    // The current row may stand at n, one past the last row, but not beyond it. If 10 rows shrink
    // to 4 while row 9 is current, curRow_ becomes 4, eof() turns true and currentRow() gives -1.
    // An edit on a row that no longer exists is dropped without being written.
    const int n = rowCount();
    if (curRow_ > n)
        curRow_ = n;
    if (editActive() && editRow_ >= n)
        cancelEdit();
    for (SplitView* v : views_)
        v->viewport()->update();
}

int Grid::colIndex(const QString& field) const
{
    for (int i = 0; i < cols_.size(); ++i)
        if (cols_.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const Column& Grid::column(int col) const
{
    // A default column stands in for a bad index, so the caller gets a valid reference in either
    // case.
    static const Column none;
    return (col >= 0 && col < cols_.size()) ? cols_.at(col) : none;
}

// An index out of range is ignored. Each setter lays out the columns anew through applyColumns,
// which also shares out the room again, so a run of setters does that work once per call.
#define VK_COL_SETTER(name, member, type)            \
    void Grid::name(int col, type v)                  \
    {                                                 \
        if (col < 0 || col >= cols_.size())           \
            return;                                   \
        cols_[col].member = v;                        \
        applyColumns();                               \
    }
VK_COL_SETTER(setWidthTwips, widthTwips, int)
VK_COL_SETTER(setAlignment, alignment, Qt::Alignment)
VK_COL_SETTER(setNumberFormat, numberFormat, const QString&)
VK_COL_SETTER(setNumeric, numeric, bool)
VK_COL_SETTER(setLocked, locked, bool)
VK_COL_SETTER(setColumnVisible, visible, bool)
VK_COL_SETTER(setCheckBox, checkBox, bool)
VK_COL_SETTER(setCheckSide, checkSide, int)
VK_COL_SETTER(setDropDown, dropDown, DropDown*)
VK_COL_SETTER(setButton, button, bool)
VK_COL_SETTER(setIme, ime, int)
VK_COL_SETTER(setMaxLength, maxLength, int)
VK_COL_SETTER(setFitToTexts, fitTexts, bool)
#undef VK_COL_SETTER

int Grid::ownPixels(int col) const
{
    // A size the user dragged wins over the program's width; 0 means the user has not sized the
    // column. userPx_ is grown only in userResized, so it can be shorter than cols_. The column
    // itself is not checked here and must be valid.
    return col < userPx_.size() && userPx_.at(col) > 0 ? userPx_.at(col) : twipsToPixels(cols_.at(col).widthTwips);
}

int Grid::columnPixels(int col) const
{
    if (col < 0 || col >= cols_.size())
        return 0;
    // The fitted width can only widen a column. It is 0 where nothing was added, and the own width
    // then stands.
    return std::max(ownPixels(col), col < fittedPx_.size() ? fittedPx_.at(col) : 0);
}

int Grid::textPixels(const QString& text) const
{
    // The style draws a cell's text inside a margin on either side, left of
    // the grid line, and cuts it with "…" when its exact (fractional) width
    // passes the room.
    SplitView* v = views_[1];
    // With a focus margin of 2 and grid lines shown this is 2 * (2 + 1) + 1 = 7, so a text 52.3
    // pixels wide needs 53 + 7 = 60. Rounding the text width down could leave it cut.
    const int margin =
        2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) + (v->showGrid() ? 1 : 0);
    return int(std::ceil(QFontMetricsF(v->font()).horizontalAdvance(text))) + margin;
}

QString Grid::cellToolTip(int row, int col) const
{
    // Only columns fitted to their texts give a tip, and only where the text is still wider than
    // its cell after the room was shared. The row for adding a new record has no tip.
    if (!model_ || col < 0 || col >= cols_.size() || !cols_.at(col).fitTexts || row < 0 || row >= model_->rows())
        return {};
    const QString text = DisplayText(cols_.at(col), model_->value(row, col));
    return !text.isEmpty() && textPixels(text) > columnPixels(col) ? text : QString();
}

void Grid::userResized(int col, int pixels)
{
    // Widths that applyColumns and applyWidths set come through here too; taken as the user's they
    // would freeze each column at that size and end the fitting.
    if (settingWidths_ || col < 0 || col >= cols_.size())
        return;
    userPx_.resize(cols_.size());
    userPx_[col] = pixels;
    // columnPixels takes the larger of own and fitted width, so without this reset the user could
    // not make a fitted column narrower.
    if (col < fittedPx_.size())
        fittedPx_[col] = 0;
    updateFrozenWidth();
    placeEditor();
}

void Grid::fitColumnsToTexts()
{
    // needPx_ holds the full width each column would like, 0 for one that asks for nothing. It is
    // only a wish; shareRoom decides how much of it is granted.
    needPx_.fill(0, cols_.size());
    QList<int> fitting;
    for (int c = 0; c < cols_.size(); ++c)
        if (cols_.at(c).fitTexts && cols_.at(c).visible && !cols_.at(c).checkBox)
            fitting << c;
    if (!model_ || fitting.isEmpty()) {
        applyWidths();
        return;
    }
    const QFontMetrics fm(views_[1]->font());
    // The texts are measured by their characters' advances (kana, kanji and
    // digits add up as drawn); the few widest are measured whole.
    std::vector<int> advance(0x10000, -1);
    auto estimate = [&](const QString& t) {
        int w = 0;
        for (const QChar ch : t) {
            int& a = advance[ch.unicode()];
            if (a < 0)
                a = ch.isSurrogate() ? fm.averageCharWidth() : fm.horizontalAdvance(ch);
            w += a;
        }
        return w;
    };
    const int rows = model_->rows();
    for (const int c : fitting) {
        constexpr int kMeasured = 3;
        // The three widest estimates are kept, widest first, and a new text replaces the last one
        // only when it is wider. With 50, 40 and 30 held, a text of 45 leaves 50, 45 and 40. Empty
        // texts never get in, and unused places are skipped below.
        std::array<std::pair<int, QString>, kMeasured> widest{};
        for (int r = 0; r < rows; ++r) {
            QString t = DisplayText(cols_.at(c), model_->value(r, c));
            const int w = estimate(t);
            if (w > widest.back().first) {
                widest.back() = {w, std::move(t)};
                std::sort(widest.begin(), widest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            }
        }
        for (const auto& [w, t] : widest)
            if (!t.isEmpty())
                needPx_[c] = std::max(needPx_[c], textPixels(t));
    }
    applyColumns();
}

// Works out fittedPx_ from needPx_. Say the room is 400, the columns take 300 and three of them
// want 20, 60 and 90 more, so 100 is left. The first passes since 20 * 3 = 60 fits and leaves 80;
// the next does not since 60 * 2 = 120, so the last two get 40 each.
void Grid::shareRoom()
{
    fittedPx_.fill(0, cols_.size());
    if (!model_)
        return;
    // The columns that want more than their own width, and the width all
    // shown columns take at their own widths. A column the user sized
    // keeps that size.
    QList<int> growing;
    int own = 0;
    for (int c = 0; c < cols_.size(); ++c) {
        if (!cols_.at(c).visible)
            continue;
        own += ownPixels(c);
        const bool userSized = c < userPx_.size() && userPx_.at(c) > 0;
        if (c < needPx_.size() && needPx_.at(c) > ownPixels(c) && !userSized)
            growing << c;
    }
    if (growing.isEmpty())
        return;
    // The width the columns are seen in: the grid's without the frames, the
    // row selectors, and the vertical scroll bar when the rows pass the
    // height shown (less a horizontal scroll bar's when the columns pass
    // the width even at their own widths).
    SplitView* v = views_[1];
    // The room is reckoned from the grid's outer size and not read from a viewport, since the
    // viewport's width depends on scroll bars that the new column widths may bring or remove.
    int room = width() - 2 * v->frameWidth();
    if (!frozen_.isEmpty())
        room -= 2 * views_[0]->frameWidth();
    if (recordSelectors_)
        room -= (frozen_.isEmpty() ? v : views_[0])->verticalHeader()->width();
    int high = height() - 2 * v->frameWidth() - v->horizontalHeader()->height();
    const Qt::ScrollBarPolicy hp = v->horizontalScrollBarPolicy(), vp = v->verticalScrollBarPolicy();
    if (hp == Qt::ScrollBarAlwaysOn || (hp == Qt::ScrollBarAsNeeded && own > room))
        high -= v->horizontalScrollBar()->sizeHint().height();
    if (vp == Qt::ScrollBarAlwaysOn ||
        (vp == Qt::ScrollBarAsNeeded && rowCount() * v->verticalHeader()->defaultSectionSize() > high))
        room -= v->verticalScrollBar()->sizeHint().width();
    // The room left is shared: the columns that want least get what they
    // want while it is no more than an even share; the others share the
    // rest evenly.
    int left = room - own;
    auto want = [this](int c) { return needPx_.at(c) - ownPixels(c); };
    std::stable_sort(growing.begin(), growing.end(), [&](int a, int b) { return want(a) < want(b); });
    for (qsizetype i = 0; i < growing.size() && left > 0; ++i) {
        const int n = int(growing.size() - i);
        const int c = growing.at(i);
        // The test asks whether all columns still waiting could have this much. The list is sorted
        // by want, so once it fails for one column it fails for those after it too. The product is
        // taken in 64 bits so that it cannot overflow.
        if (qint64(want(c)) * n <= left) {
            fittedPx_[c] = needPx_.at(c);
            left -= want(c);
            continue;
        }
        // The remainder goes out one pixel at a time from the front: 81 pixels for two columns
        // make 41 and 40, so no pixel of the room is lost.
        for (qsizetype j = i; j < growing.size(); ++j)
            fittedPx_[growing.at(j)] = ownPixels(growing.at(j)) + left / n + (j - i < left % n ? 1 : 0);
        break;
    }
}

void Grid::applyWidths()
{
    if (!model_)
        return;
    shareRoom();
    // Widths set here are the program's, not the user's.
    settingWidths_ = true;
    // Both views get the width of each column, including the columns they hide.
    for (SplitView* v : views_)
        for (int c = 0; c < cols_.size(); ++c)
            v->setColumnWidth(c, columnPixels(c));
    settingWidths_ = false;
}

void Grid::setValueItems(int col, const QList<QPair<QVariant, QString>>& items)
{
    if (col < 0 || col >= cols_.size())
        return;
    cols_[col].valueItems = items;
    applyColumns();
}

void Grid::setCaption(int col, const QString& caption)
{
    if (col < 0 || col >= cols_.size())
        return;
    cols_[col].caption = caption;
    // A caption does not change any width, so telling the proxy is enough and the columns are not
    // laid out again.
    proxy_->captionsChanged(int(cols_.size()));
}

int Grid::twipsToPixels(int twips) const
{
    return vk::sys::twipsToPixels(twips, this);
}

void Grid::setFrozenColumns(const QList<int>& cols)
{
    // The edit is committed before the columns change sides, because the editor lives in the
    // viewport of its column's view and only beginEdit moves it to another.
    commitEdit();
    frozen_ = cols;
    applyColumns();
    syncViews();
}

// Split numbers and views do not always agree. Without frozen columns there is one split, number
// 0, and it is shown by the right view; with them, split 0 is the left view and split 1 the right.
// viewOfSplit and splitOfView keep to the same rule.
int Grid::splitOf(int col) const
{
    if (frozen_.isEmpty())
        return 0;
    return frozen_.contains(col) ? 0 : 1;
}

SplitView* Grid::viewOfSplit(int split) const
{
    if (frozen_.isEmpty())
        return views_[1];
    return views_[split == 0 ? 0 : 1];
}

SplitView* Grid::viewOfCol(int col) const
{
    return viewOfSplit(splitOf(col));
}

int Grid::splitOfView(const QObject* o) const
{
    const int i = (o == views_[0] || o == views_[0]->viewport()) ? 0 : 1;
    if (frozen_.isEmpty())
        return 0;
    return i;
}

QTableView* Grid::splitView(int split) const
{
    return viewOfSplit(split);
}

bool Grid::setSplit(int split)
{
    if (split < 0 || split >= splitCount())
        return false;
    // The request is counted even when the cell already stands in that split, so that navigate
    // sees that a handler has settled the position.
    ++moveSerial_;
    if (splitOf(curCol_) == split)
        return true;
    for (int c : displayOrder())
        if (splitOf(c) == split)
            return moveCell(curRow_, c);
    return false;
}

void Grid::setRecordSelectors(bool on)
{
    recordSelectors_ = on;
    applyColumns();
}

void Grid::setScrollBars(bool horizontal, bool vertical)
{
    views_[1]->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    views_[1]->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateFrozenWidth();
}

// The order of travel for Tab and the arrow keys: the frozen columns in the caller's order, then
// the others by index, hidden ones left out. With columns 0 to 4, frozen 3 and 1, and column 2
// hidden, it is 3, 1, 0, 4.
QList<int> Grid::displayOrder() const
{
    QList<int> out;
    for (int c : frozen_)
        if (c >= 0 && c < cols_.size() && cols_.at(c).visible)
            out.push_back(c);
    for (int c = 0; c < cols_.size(); ++c)
        if (cols_.at(c).visible && !frozen_.contains(c))
            out.push_back(c);
    return out;
}

int Grid::nextCol(int col, int dir) const
{
    const QList<int> order = displayOrder();
    const qsizetype i = order.indexOf(col);
    // A column that is not shown has no neighbours, so the first shown column is given instead.
    // Otherwise -1 means the step left the row, which navigate turns into a wrap to another row.
    if (i < 0)
        return order.isEmpty() ? -1 : order.first();
    const qsizetype j = i + dir;
    return (j >= 0 && j < order.size()) ? order.at(j) : -1;
}

void Grid::applyColumns()
{
    if (!model_)
        return;
    // Hiding a section makes the header report a new size; the flag keeps that from being stored
    // as the user's width.
    settingWidths_ = true;
    for (int i = 0; i < 2; ++i) {
        SplitView* v = views_[i];
        for (int c = 0; c < cols_.size(); ++c) {
            // Each visible column shows in exactly one of the views: all in the right one when
            // nothing is frozen, otherwise the frozen ones on the left and the rest on the right.
            const bool inThis = frozen_.isEmpty() ? i == 1 : ((i == 0) == frozen_.contains(c));
            v->setColumnHidden(c, !(cols_.at(c).visible && inThis));
        }
    }
    settingWidths_ = false;
    applyWidths();
    // The frozen part keeps the order the caller gave.
    QHeaderView* h0 = views_[0]->horizontalHeader();
    // Places are filled from the left, so each move leaves the ones already filled alone. For
    // frozen 3 and 1 out of 0, 1, 2, 3, column 3 goes to place 0, then column 1, now at place 2,
    // goes to place 1.
    for (int k = 0; k < frozen_.size(); ++k) {
        const int c = frozen_.at(k);
        if (c >= 0 && c < cols_.size()) {
            const int from = h0->visualIndex(c);
            if (from != k && from >= 0)
                h0->moveSection(from, k);
        }
    }
    // The row selectors belong to the leftmost view on show, which is the right-hand view when
    // nothing is frozen.
    SplitView* left = frozen_.isEmpty() ? views_[1] : views_[0];
    for (SplitView* v : views_) {
        v->verticalHeader()->setVisible(recordSelectors_ && v == left);
        v->verticalHeader()->setFixedWidth(14);
    }
    proxy_->captionsChanged(int(cols_.size()));
    leftBox_->setVisible(!frozen_.isEmpty());
    updateFrozenWidth();
    placeEditor();
    for (SplitView* v : views_)
        v->viewport()->update();
}

void Grid::updateFrozenWidth()
{
    if (frozen_.isEmpty())
        return;
    SplitView* v = views_[0];
    // The left box is made exactly as wide as its frame, selectors and visible columns, since that
    // view cannot scroll sideways by a bar.
    int w = 2 * v->frameWidth();
    if (v->verticalHeader()->isVisible())
        w += v->verticalHeader()->width();
    for (int c : frozen_)
        if (c >= 0 && c < cols_.size() && cols_.at(c).visible)
            w += columnPixels(c);
    leftBox_->setFixedWidth(w);
    QScrollBar* hb = views_[1]->horizontalScrollBar();
    // Under the right view's horizontal bar the left side gets a pad of equal height. Both
    // viewports then show the same number of rows and the linked vertical scrolling stays level at
    // the end.
    const bool shown = views_[1]->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                       (views_[1]->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || hb->maximum() > 0);
    leftPad_->setFixedHeight(shown ? hb->sizeHint().height() : 0);
}

void Grid::changeEvent(QEvent* e)
{
    // The views are tested because a font change can arrive while the constructor has not made
    // them yet.
    if ((!e || e->type() == QEvent::FontChange) && views_[1]) {
        const QFontMetrics fm(font());
        const int h = fm.height() + 8;
        for (SplitView* v : views_) {
            v->setFont(font());
            v->verticalHeader()->setDefaultSectionSize(h);
            v->verticalHeader()->setMinimumSectionSize(h);
            v->horizontalHeader()->setFixedHeight(h + 2);
        }
        if (editor_)
            editor_->setFont(font());
    }
    if (e)
        QWidget::changeEvent(e);
}

void Grid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Columns fitted to their texts share the width now shown.
    if (std::any_of(needPx_.cbegin(), needPx_.cend(), [](int px) { return px > 0; }))
        applyWidths();
    updateFrozenWidth();
    placeEditor();
}

// --- rows and the current cell ---------------------------------------------

int Grid::rowCount() const
{
    // Every row of the model, also those it has not handed to the views yet.
    return model_ ? model_->rows() + (model_->hasAddNewRow() ? 1 : 0) : 0;
}

int Grid::currentRow() const
{
    // curRow_ runs from -1, before the first row, to rowCount(), past the last. Both ends count as
    // no current row here.
    return (curRow_ >= 0 && curRow_ < rowCount()) ? curRow_ : -1;
}

bool Grid::eof() const
{
    return curRow_ >= rowCount();
}

bool Grid::setCurrentRow(int row)
{
    // moveSerial_ counts the requests to place the cell, refused ones included. navigate compares
    // it before and after a commit to learn whether a handler has moved the cell; moveCell itself
    // does not count.
    ++moveSerial_;
    return moveCell(row, curCol_);
}

bool Grid::setCol(int col)
{
    ++moveSerial_;
    if (col < 0 || col >= cols_.size())
        return false;
    return moveCell(curRow_, col);
}

bool Grid::setCurrentCell(int row, int col)
{
    ++moveSerial_;
    if (col < 0 || col >= cols_.size())
        return false;
    return moveCell(row, col);
}

int Grid::firstRow() const
{
    return views_[1]->verticalScrollBar()->value();
}

void Grid::setFirstRow(int row)
{
    // Rows are fetched up to the end of the page wanted before scrolling, because a scroll bar
    // cannot go beyond the rows its view knows.
    if (model_)
        model_->fetchTo(row + visibleRowCount());
    views_[1]->verticalScrollBar()->setValue(qMax(0, row));
}

int Grid::visibleRowCount() const
{
    // Only whole rows count: a viewport 205 high with rows of 24 gives 8. The result is at least
    // 1, so page steps always move, and the inner qMax prevents a division by zero.
    const int h = views_[1]->verticalHeader()->defaultSectionSize();
    return qMax(1, views_[1]->viewport()->height() / qMax(1, h));
}

int Grid::row() const
{
    const int r = currentRow();
    return r < 0 ? -1 : r - firstRow();
}

bool Grid::setRow(int visiblePos)
{
    const int n = rowCount();
    if (n == 0)
        return false;
    // The position counts from the first row on screen. With first row 10 and position 3 the
    // target is row 13; if there are only 12 rows it is row 11.
    return setCurrentRow(qBound(0, firstRow() + visiblePos, n - 1));
}

bool Grid::moveFirst()
{
    return setCurrentRow(0);
}

bool Grid::moveLast()
{
    return setCurrentRow(rowCount() - 1);
}

bool Grid::moveNext()
{
    // From the last row this goes one further, to the position where eof() is true, so a loop that
    // runs until eof() comes to its end.
    if (eof())
        return false;
    return setCurrentRow(curRow_ + 1);
}

bool Grid::movePrevious()
{
    if (bof())
        return false;
    return setCurrentRow(curRow_ - 1);
}

QVariant Grid::bookmarkOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // A work table gives its row id, which still finds the record after the rows have changed
    // places. For other models the bookmark is the plain row number and holds only while the order
    // stays the same. setBookmark reads it back by the same rule.
    if (auto* wm = qobject_cast<WorkTableModel*>(model_))
        return wm->rowid(row);
    return row;
}

QVariant Grid::bookmark() const
{
    return bookmarkOf(currentRow());
}

bool Grid::setBookmark(const QVariant& bm)
{
    int r = -1;
    if (auto* wm = qobject_cast<WorkTableModel*>(model_))
        r = wm->rowOfRowid(bm);
    else if (bm.isValid())
        r = bm.toInt();
    if (r < 0 || r >= rowCount())
        return false;
    return setCurrentRow(r);
}

// Every change of cell made by keys, mouse or calls ends here. False means there is no model or
// the open edit was refused, and then the position has not changed.
bool Grid::moveCell(int row, int col)
{
    if (!model_)
        return false;
    if (editActive() && (row != editRow_ || col != editCol_)) {
        if (!commitEdit())
            return false;
    }
    // The rows are counted after the commit, since writing an edit or a handler may have changed
    // their number. The row may end at -1 or at n, the column is held within the columns.
    const int n = rowCount();
    row = qBound(-1, row, n);
    col = qBound(0, col, qMax(0, int(cols_.size()) - 1));
    model_->fetchTo(row);
    const int lastRow = curRow_, lastCol = curCol_;
    curRow_ = row;
    curCol_ = col;
    if (openDd_ && (row != lastRow || col != lastCol))
        closeDropDown();
    syncViews();
    // The handler is told the cell just left, and only when the cell really changed. It runs after
    // the views are in step, so it may itself move the cell again.
    if (row != lastRow || col != lastCol) {
        applyIme();
        if (onRowColChange)
            onRowColChange(lastRow, lastCol);
    }
    return true;
}

void Grid::syncViews()
{
    if (!model_)
        return;
    const int r = currentRow();
    if (r >= 0 && curCol_ >= 0 && curCol_ < cols_.size()) {
        SplitView* v = viewOfCol(curCol_);
        const QModelIndex idx = proxy_->index(r, curCol_);
        // The view's own current index follows, without any selection, so that it agrees with the
        // cell the delegate highlights.
        v->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        v->scrollTo(idx);
        // The focus goes over to the view of the current cell only when it is already inside the
        // grid and not in the editor. Moving the current row from a program must not take the
        // focus from another control.
        QWidget* f = QApplication::focusWidget();
        if (f && inside(f) && f != editor_ && f != v)
            v->setFocus();
        setFocusProxy(v);
    }
    for (SplitView* v : views_)
        v->viewport()->update();
}

void Grid::applyIme()
{
    if (curCol_ < 0 || curCol_ >= cols_.size())
        return;
    const int m = cols_.at(curCol_).ime;
    // A negative setting leaves the input method as the user has it; 1 opens it and other values
    // close it. The views and the editor all get the state, so it does not change when an edit
    // opens.
    if (m < 0)
        return;
    for (SplitView* v : views_)
        vk::sys::SetIME(v, m == 1);
    vk::sys::SetIME(editor_, m == 1);
}

void Grid::setInputMethod(bool open)
{
    for (SplitView* v : views_)
        vk::sys::SetIME(v, open);
    vk::sys::SetIME(editor_, open);
}

QRect Grid::cellRect(int row, int col) const
{
    if (!model_ || col < 0 || col >= cols_.size() || row < 0 || row >= rowCount())
        return {};
    SplitView* v = viewOfCol(col);
    const QRect r = v->visualRect(proxy_->index(row, col));
    // A cell of a hidden column has an empty rectangle. Others are turned from the viewport's
    // coordinates into the grid's.
    if (r.isEmpty())
        return {};
    return r.translated(v->viewport()->mapTo(this, QPoint(0, 0)));
}

QWidget* Grid::focusTarget() const
{
    if (editActive())
        return editor_;
    return viewOfCol(curCol_);
}

bool Grid::inside(const QWidget* w) const
{
    return w && (w == this || isAncestorOf(w));
}

// --- values -------------------------------------------------------------------

QVariant Grid::valueAt(int row, int col) const
{
    return model_ ? model_->value(row, col) : QVariant();
}

QVariant Grid::value(int col) const
{
    if (!model_ || col < 0 || col >= cols_.size())
        return {};
    // While a change is being committed, its handler reads the new value here before it is in the
    // model: from the editor for a typed edit, from toggleValue_ for a check box.
    if (editActive() && col == editCol_)
        return pendingValue();
    if (col == toggleCol_)
        return toggleValue_;
    return model_->value(currentRow(), col);
}

QString Grid::text(int col) const
{
    if (editActive() && col == editCol_)
        return editor_->text();
    if (col < 0 || col >= cols_.size())
        return {};
    return DisplayText(cols_.at(col), value(col));
}

bool Grid::setValue(int col, const QVariant& v)
{
    if (!model_ || col < 0 || col >= cols_.size())
        return false;
    // With the cell in edit the value goes into the editor and reaches the model only with the
    // commit; otherwise it is written at once. Neither way raises the update events.
    if (editActive() && col == editCol_) {
        editor_->setText(rawEditText(col, v));
        return true;
    }
    const int r = curRow_;
    if (r < 0 || r >= rowCount())
        return false;
    const bool ok = model_->setValue(r, col, v);
    views_[0]->viewport()->update();
    views_[1]->viewport()->update();
    return ok;
}

QString Grid::rawEditText(int col, const QVariant& v) const
{
    if (isNullValue(v))
        return {};
    // The editor gets the bare number, not the column's display format, so what is shown for
    // editing can be read back by pendingValue.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return vk::sys::PlainNumber(v.toDouble());
    return v.toString();
}

QVariant Grid::pendingValue() const
{
    const QString t = editor_->text();
    // An empty text is null. Blanks alone are null in a number column but kept as text in others:
    // two spaces stay two spaces in a text column. In a number column "12" becomes 12.0, while
    // "abc" stays a text, by which commitEdit knows it.
    if (t.trimmed().isEmpty() && (t.isEmpty() || cols_.value(editCol_).isNumeric()))
        return {};
    if (cols_.value(editCol_).isNumeric()) {
        double d = 0;
        if (vk::sys::ParseNumber(t, &d))
            return d;
        return t;  // not a number: refused at the commit
    }
    return t;
}

QString Grid::editText() const
{
    return editActive() ? editor_->text() : QString();
}

void Grid::setEditText(const QString& t)
{
    if (editActive())
        editor_->setText(t);
}

// --- editing ------------------------------------------------------------------

bool Grid::startEdit()
{
    return beginEdit(nullptr);
}

bool Grid::startEditWith(const QString& text)
{
    return beginEdit(&text);
}

bool Grid::beginEdit(const QString* replaceWith)
{
    // An edit already open is left as it is, and replaceWith is not applied to it.
    if (editActive())
        return true;
    const int r = currentRow();
    if (!model_ || r < 0 || curCol_ < 0 || curCol_ >= cols_.size())
        return false;
    const Column& c = cols_.at(curCol_);
    if (c.locked || c.checkBox || !c.visible || !allowUpdate_)
        return false;
    QPointer<Grid> self(this);
    bool cancel = false;
    if (onBeforeColEdit)
        onBeforeColEdit(curCol_, cancel);
    // The handler may have destroyed the grid or opened an edit of its own, and in both cases this
    // one must not go on.
    if (!self || cancel || editActive())
        return false;
    editCol_ = curCol_;
    editRow_ = r;
    // The value from before the edit is kept for onBeforeColUpdate, which receives it as the old
    // one.
    editOld_ = model_->value(r, editCol_);
    SplitView* v = viewOfCol(editCol_);
    // A widget given a new parent is hidden by Qt, so the show() further down is needed after this
    // as well.
    if (editor_->parentWidget() != v->viewport())
        editor_->setParent(v->viewport());
    editor_->setAlignment((c.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    editFilter_->limit = c.maxLength;
    editor_->setText(replaceWith ? *replaceWith : rawEditText(editCol_, editOld_));
    // The caret goes behind the text with nothing selected. When a typed character opened the
    // edit, the next one must follow it and not replace it.
    editor_->end(false);
    if (c.ime >= 0)
        vk::sys::SetIME(editor_, c.ime == 1);
    placeEditor();
    editor_->show();
    editor_->setFocus();
    v->viewport()->update();
    return true;
}

void Grid::placeEditor()
{
    if (!editActive())
        return;
    SplitView* v = viewOfCol(editCol_);
    QRect r = v->visualRect(proxy_->index(editRow_, editCol_));
    const Column& c = cols_.at(editCol_);
    // The editor ends before the cell's button, which must stay visible and clickable.
    if (c.dropDown || c.button)
        r.setRight(r.right() - CellDelegate::kButtonWidth);
    editor_->setGeometry(r.adjusted(1, 1, -1, -1));
}

bool Grid::commitEdit()
{
    if (!editActive())
        return true;
    // A handler that moves the cell or the focus during the commit comes back here while the edit
    // is still open. Answering false holds that move back and prevents a second round of events
    // for the same edit.
    if (committing_)
        return false;
    QPointer<Grid> self(this);
    committing_ = true;
    const int col = editCol_, row = editRow_;
    bool cancel = false;
    if (onBeforeColUpdate)
        onBeforeColUpdate(col, editOld_, cancel);
    if (!self)
        return false;
    if (!editActive()) {  // the handler dropped the edit itself
        committing_ = false;
        return true;
    }
    // The value is read after the handler has run, so a text the handler put into the editor is
    // the one written.
    const QVariant nv = pendingValue();
    const bool noNumber = cols_.at(col).isNumeric() && (isNullValue(nv) || nv.typeId() == QMetaType::QString);
    // In a number column "abc" is refused even without a handler. An empty text passes as null
    // unless the handler cancels, and then the message about a missing number appears as well.
    if (cancel || (noNumber && !isNullValue(nv))) {
        // Refused: the cell keeps the focus with its editor open. A number
        // cell left without a number (the grid's own rule for a text, a
        // handler's for an empty cell too) says so where it happens.
        editor_->setFocus();
        if (!cancel)
            editor_->selectAll();
        if (noNumber)
            refuseNumber(col);
        // The flag is still set while the message box is open, so the focus going to the box does
        // not start another commit.
        committing_ = false;
        return false;
    }
    // The editor closes before the write, so the handlers see a settled grid.
    const QString typed = editor_->text();
    // Hiding an editor that has the focus would let Qt pass the focus to some other widget, so it
    // is handed to the cell's view first. editCol_ is cleared before that, and the focus change
    // then finds no open edit.
    const bool hadFocus = editor_->hasFocus();
    editCol_ = -1;
    editRow_ = -1;
    if (hadFocus)
        viewOfCol(col)->setFocus();
    editor_->hide();
    closeDropDown();
    if (!model_->setValue(row, col, nv)) {
        // The error is fetched at once and shown last, when the editor is back in place with its
        // text, because a message takes the focus.
        const QString err = model_->lastError();
        // Nothing was written: the edit stays open with the typed text.
        editCol_ = col;
        editRow_ = row;
        editor_->setText(typed);
        placeEditor();
        editor_->show();
        editor_->setFocus();
        reportError(err);
        committing_ = false;
        return false;
    }
    // Cleared before the after-update handlers run, so that they can move the cell or start and
    // commit another edit.
    committing_ = false;
    raiseAfterUpdate(col);
    return true;
}

void Grid::refuseNumber(int col)
{
    // "単　価" names its column as 単価.
    QString what = cols_.at(col).caption;
    // Plain and full-width spaces used to spread a caption are taken out for the message. A
    // caption that is empty after this is replaced by the field name.
    what.remove(QChar(u' ')).remove(QChar(u'\u3000'));
    if (what.isEmpty())
        what = cols_.at(col).field;
    vk::dlg::MsgBox(what + QString::fromUtf8("が数値ではありません。数値を指定してください"),
                    vk::dlg::vbOKOnly | vk::dlg::vbExclamation, QString::fromUtf8("入力注意"));
}

void Grid::raiseAfterUpdate(int col)
{
    QPointer<Grid> self(this);
    for (SplitView* v : views_)
        v->viewport()->update();
    // The two events follow the write in a fixed order, and the second is skipped when the first
    // handler destroyed the grid.
    if (onAfterColUpdate)
        onAfterColUpdate(col);
    if (self && onAfterColEdit)
        onAfterColEdit(col);
}

void Grid::cancelEdit()
{
    closeDropDown();
    if (!editActive())
        return;
    const int col = editCol_;
    // The typed text is dropped with nothing written and no update event raised. The edit is
    // marked closed before the focus moves, so the move cannot commit it.
    editCol_ = -1;
    editRow_ = -1;
    if (editor_->hasFocus())
        viewOfCol(col)->setFocus();
    editor_->hide();
    for (SplitView* v : views_)
        v->viewport()->update();
}

bool Grid::toggleCheck(int col)
{
    const int r = currentRow();
    if (!model_ || r < 0 || col < 0 || col >= cols_.size() || !cols_.at(col).checkBox || cols_.at(col).locked ||
        !allowUpdate_)
        return false;
    if (r >= model_->rows() && !model_->hasAddNewRow())
        return false;
    // An edit open in another cell has to go through first; if it is refused, the box keeps its
    // state.
    if (!commitEdit())
        return false;
    QPointer<Grid> self(this);
    const QVariant old = model_->value(r, col);
    const QVariant nv = isTrue(old) ? QVariant(0) : checkTrue_;
    bool cancel = false;
    // For the length of the handler value(col) answers with the new state, just as it does with
    // the typed text in an edit. Both fields are reset before the result is acted on.
    toggleCol_ = col;
    toggleValue_ = nv;
    if (onBeforeColUpdate)
        onBeforeColUpdate(col, old, cancel);
    if (!self)
        return false;
    toggleCol_ = -1;
    toggleValue_ = QVariant();
    if (cancel)
        return false;
    if (!model_->setValue(r, col, nv)) {
        reportError(model_->lastError());
        return false;
    }
    raiseAfterUpdate(col);
    return true;
}

bool Grid::deleteCurrentRow()
{
    cancelEdit();
    const int r = currentRow();
    // The row for adding a record is counted by rowCount() but does not exist in the model, so it
    // cannot be deleted.
    if (!model_ || r < 0 || r >= model_->rows())
        return false;
    if (!model_->deleteRow(r)) {
        reportError(model_->lastError());
        return false;
    }
    const int n = rowCount();
    // The row that moves up into the gap becomes current. After the last of 5 rows is deleted with
    // no add row shown, row 4 becomes qMin(4, 3) = 3; an empty grid is left at 0, where eof() is
    // true.
    curRow_ = qMin(r, n > 0 ? n - 1 : 0);
    syncViews();
    return true;
}

void Grid::refresh()
{
    cancelEdit();
    if (!model_)
        return;
    model_->refresh();
    // Taken after the model was read again, since a reset may already have pulled curRow_ back.
    // The event is raised only if the current row was not the first one.
    const int lastRow = curRow_;
    curRow_ = 0;
    fitColumnsToTexts();
    setFirstRow(0);
    syncViews();
    if (lastRow != curRow_ && onRowColChange)
        onRowColChange(lastRow, curCol_);
}

void Grid::rebind()
{
    // Unlike refresh, this does not have the model read its rows again and raises no
    // onRowColChange; it fits the columns and goes back to the first row.
    cancelEdit();
    closeDropDown();
    if (!model_)
        return;
    curRow_ = 0;
    fitColumnsToTexts();
    setFirstRow(0);
    syncViews();
}

void Grid::reportError(const QString& m)
{
    if (onError)
        onError(m);
    else
        vk::dlg::showError(m);
}

// --- styles -------------------------------------------------------------------

void Grid::setFetchRowStyle(bool on)
{
    fetchRowStyle_ = on;
    for (SplitView* v : views_)
        v->viewport()->update();
}

Style Grid::rowStyle(int row) const
{
    Style s;
    // Without a real model row, as in the row for adding a record, the default style is returned
    // and the handler is not asked.
    if (fetchRowStyle_ && onFetchRowStyle && model_ && row >= 0 && row < model_->rows())
        onFetchRowStyle(row, s);
    return s;
}

// --- drop-downs -----------------------------------------------------------------

bool Grid::showDropDown()
{
    const int r = currentRow();
    if (r < 0 || curCol_ < 0 || curCol_ >= cols_.size())
        return false;
    DropDown* dd = cols_.at(curCol_).dropDown;
    if (!dd || cols_.at(curCol_).locked)
        return false;
    // The list needs an open edit, because it is positioned by the editor's text and follows what
    // is typed there. If no edit can start, the list stays closed.
    if (!editActive() && !startEdit())
        return false;
    openDd_ = dd;
    dd->openUnder(this, cellRect(r, curCol_), editor_->text());
    return true;
}

void Grid::closeDropDown()
{
    if (openDd_) {
        DropDown* dd = openDd_;
        // Cleared before the list is hidden, so that a call coming back from the hiding finds
        // nothing left to close.
        openDd_ = nullptr;
        dd->hide();
    }
}

void Grid::chooseDropDownRow(int ddRow)
{
    // The list is remembered before closeDropDown clears openDd_. With no list open, the one of
    // the current column is used.
    DropDown* dd = openDd_ ? openDd_.data() : (curCol_ >= 0 && curCol_ < cols_.size() ? cols_.at(curCol_).dropDown : nullptr);
    closeDropDown();
    if (!dd || ddRow < 0 || ddRow >= dd->rowCount())
        return;
    if (!editActive() && !startEdit())
        return;
    QPointer<Grid> self(this);
    editor_->setText(rawEditText(editCol_, dd->value(ddRow, dd->dataField())));
    // The chosen row can be read from just before onDropDownChoose until the commit has ended, so
    // the update handlers can fetch other fields of that row. If the commit is refused, the chosen
    // text stays in the editor.
    chosenDdRow_ = ddRow;
    if (onDropDownChoose)
        onDropDownChoose(editCol_, ddRow);
    if (!self)
        return;
    commitEdit();
    if (self)
        chosenDdRow_ = -1;
}

// --- keys -----------------------------------------------------------------------

bool Grid::navigate(int rowDelta, int colDir, bool wrap)
{
    // If a commit handler puts the cell elsewhere, its choice stands and the key's own step is
    // left out.
    const int serial = moveSerial_;
    if (!commitEdit())
        return false;
    if (moveSerial_ != serial)
        return true;  // an event handler placed the cell itself
    const int n = rowCount();
    if (n == 0)
        return false;
    if (colDir != 0) {
        int nc = nextCol(curCol_, colDir);
        int nr = currentRow() < 0 ? 0 : curRow_;
        if (nc < 0) {
            if (!wrap)
                return false;
            // A step past the end of a row goes on in the next or previous one: Tab in the last
            // column of row 0 leads to the first column of row 1. Past the last row, or back from
            // the first cell, nothing moves.
            nr += colDir;
            if (nr < 0 || nr >= n)
                return false;
            const QList<int> order = displayOrder();
            if (order.isEmpty())
                return false;
            nc = colDir > 0 ? order.first() : order.last();
        }
        return moveCell(nr, nc);
    }
    // From past the end the count starts at n, so Up leads to n - 1; from before the start it
    // begins at -1, so Down leads to row 0. The target is then held within the rows.
    const int from = currentRow() < 0 ? (curRow_ < 0 ? -1 : n) : curRow_;
    return moveCell(qBound(0, from + rowDelta, n - 1), curCol_);
}

// Whether a key's text is a character to type; a surrogate pair (a character
// outside the basic plane, such as 𠮷) is the one character it stands for.
static bool typesCharacter(const QString& t)
{
    const QList<uint> chars = t.toUcs4();
    return !chars.isEmpty() && QChar::isPrint(char32_t(chars.first()));
}

// True means the key is used up; false lets the editor, or the widgets around the grid, have it.
// The order matters: the key-down handler first, then an open list, then the key-press handler,
// and the grid's own keys last.
bool Grid::handleKey(QKeyEvent* e, bool fromEditor)
{
    QPointer<Grid> self(this);
    int code = vbKeyCode(e);
    const int shift = vbShiftState(e);
    if (code != 0 && onKeyDown) {
        onKeyDown(code, shift);
        // A handler swallows the key by setting its code to 0. Any other code it sets has no
        // effect on what follows, which goes by the event's own key.
        if (!self || code == 0)
            return true;
    }
    const int key = e->key();
    // An open list takes the arrow, page, Enter and Esc keys before the grid would move its cell.
    // Other keys go on as usual, so typing continues in the editor and the list follows.
    if (openDd_ && openDd_->isOpen()) {
        DropDown* dd = openDd_;
        const int cur = dd->currentRow();
        // A page step keeps one row in view: with 8 visible rows it moves by 7.
        const int page = qMax(1, dd->visibleRows_ - 1);
        switch (key) {
        case Qt::Key_Down: dd->setCurrentRow(qMin(cur + 1, dd->rowCount() - 1)); return true;
        case Qt::Key_Up: dd->setCurrentRow(qMax(cur - 1, 0)); return true;
        case Qt::Key_PageDown: dd->setCurrentRow(qMin(cur + page, dd->rowCount() - 1)); return true;
        case Qt::Key_PageUp: dd->setCurrentRow(qMax(cur - page, 0)); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (cur >= 0)
                chooseDropDownRow(cur);
            else
                closeDropDown();
            return true;
        case Qt::Key_Escape: closeDropDown(); return true;
        default: break;
        }
    }
    QString t = e->text();
    const bool ctrlAlt = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!t.isEmpty() && onKeyPress && !ctrlAlt && (t.at(0).unicode() >= 32 || t.at(0) == '\r' || t.at(0) == '\b')) {
        int ascii = t.at(0).unicode();
        const int before = ascii;
        onKeyPress(ascii);
        if (!self || ascii == 0)
            return true;
        // When the handler changes the character, the new one opens the edit: if "a" is turned
        // into "A", the cell starts with "A".
        if (ascii != before && ascii >= 32)
            t = QString(QChar(ascii));
    }
    if ((e->modifiers() & Qt::AltModifier) && key == Qt::Key_Down) {
        showDropDown();
        return true;
    }
    const bool editing = editActive();
    switch (key) {
    // These keys count as used even when navigate refuses the step, so Tab does not leave the grid
    // at its last cell.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: navigate(0, 1, true); return true;
    case Qt::Key_Backtab: navigate(0, -1, true); return true;
    case Qt::Key_Escape:
        if (editing || openDd_) {
            cancelEdit();
            return true;
        }
        return false;
    case Qt::Key_Up: navigate(-1, 0, false); return true;
    case Qt::Key_Down: navigate(1, 0, false); return true;
    case Qt::Key_PageUp: navigate(-qMax(1, visibleRowCount() - 1), 0, false); return true;
    case Qt::Key_PageDown: navigate(qMax(1, visibleRowCount() - 1), 0, false); return true;
    case Qt::Key_Left:
        // Within an open edit the left and right arrows, Home and End belong to the text and move
        // the caret.
        if (fromEditor && editing)
            return false;
        navigate(0, -1, false);
        return true;
    case Qt::Key_Right:
        if (fromEditor && editing)
            return false;
        navigate(0, 1, false);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (fromEditor && editing)
            return false;
        if (e->modifiers() & Qt::ControlModifier) {
            // Counted as a placement request of its own, as the public movers do. The row count is
            // read after the commit, which may have changed it.
            ++moveSerial_;
            if (commitEdit())
                moveCell(key == Qt::Key_Home ? 0 : rowCount() - 1, curCol_);
        } else {
            const QList<int> order = displayOrder();
            if (!order.isEmpty() && commitEdit())
                moveCell(curRow_, key == Qt::Key_Home ? order.first() : order.last());
        }
        return true;
    case Qt::Key_F2:
        if (!editing)
            startEdit();
        return true;
    case Qt::Key_Space:
        if (!editing && curCol_ >= 0 && curCol_ < cols_.size() && cols_.at(curCol_).checkBox) {
            toggleCheck(curCol_);
            return true;
        }
        break;
    default: break;
    }
    // A printable character opens the edit and replaces the cell's content. The beep tells that
    // the cell cannot be edited, for instance because it is locked.
    if (!editing && !ctrlAlt && typesCharacter(t)) {
        if (!startEditWith(t))
            vk::sys::Beep();
        return true;
    }
    if (fromEditor)
        return false;
    return typesCharacter(t);
}

// A key the grid does not use goes on to the widgets around the grid, as an
// unhandled key would (a dialog's Esc, for instance).
static void propagateKey(QWidget* from, QKeyEvent* e)
{
    for (QWidget* w = from->parentWidget(); w; w = w->parentWidget()) {
        // The event is set to ignored before each send, so that finding it accepted afterwards
        // means the widget has used it. The walk ends there or at the window.
        e->ignore();
        QCoreApplication::sendEvent(w, e);
        if (e->isAccepted() || w->isWindow())
            return;
    }
}

void Grid::keyPressEvent(QKeyEvent* e)
{
    if (QApplication::focusWidget() != this) {
        e->ignore();  // passed up from a child: not ours to handle again
        return;
    }
    if (!handleKey(e, false))
        QWidget::keyPressEvent(e);
}

// --- mouse ----------------------------------------------------------------------

bool Grid::handleMouse(QObject* viewport, QEvent* e)
{
    auto* me = static_cast<QMouseEvent*>(e);
    QPointer<Grid> self(this);
    const int split = splitOfView(viewport);
    SplitView* v = viewOfSplit(split);
    const QPoint pos = me->position().toPoint();
    const QModelIndex idx = v->indexAt(pos);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        if (me->button() != Qt::LeftButton)
            return true;
        if (!idx.isValid()) {
            closeDropDown();
            return true;
        }
        const int r = idx.row(), c = idx.column();
        const Column& col = cols_.at(c);
        // Only the current cell shows a button, so only there does a click on the strip open the
        // list. In another cell the same spot merely makes that cell current, and a second click
        // is needed.
        if (r == curRow_ && c == curCol_ && (col.dropDown || col.button) &&
            pos.x() > v->visualRect(idx).right() - CellDelegate::kButtonWidth) {
            if (col.dropDown) {
                if (openDd_)
                    closeDropDown();
                else
                    showDropDown();
            } else if (onButtonClick) {
                onButtonClick(c);
            }
            return true;
        }
        closeDropDown();
        if (!setCurrentCell(r, c) || !self)
            return true;
        // A press may be the start of a row drag; the position is kept so that MouseMove can tell
        // a drag from a slight movement of the hand.
        pressed_ = true;
        pressPos_ = me->globalPosition().toPoint();
        dragFrom_ = r;
        if (!viewOfCol(c)->hasFocus() && !editActive())
            viewOfCol(c)->setFocus();
        if (col.checkBox && !col.locked && allowUpdate_)
            toggleCheck(c);
        if (self && onClick)
            onClick();
        return true;
    }
    case QEvent::MouseMove: {
        if (!pressed_ || !(me->buttons() & Qt::LeftButton))
            return true;
        const QPoint gp = me->globalPosition().toPoint();
        if (!dragging_) {
            if (!allowDrag_ || (gp - pressPos_).manhattanLength() < QApplication::startDragDistance())
                return true;
            // Only rows of the model can be dragged, not the row for adding a record.
            if (currentRow() < 0 || currentRow() >= (model_ ? model_->rows() : 0)) {
                pressed_ = false;
                return true;
            }
            bool cancel = false;
            if (onDragStart)
                onDragStart(curRow_, cancel);
            if (!self)
                return true;
            // A drag needs the open edit to be committed, since the current cell is about to
            // travel with the pointer. A refusal or the handler's cancel ends the attempt until
            // the next press.
            if (cancel || !commitEdit()) {
                pressed_ = false;
                return true;
            }
            dragging_ = true;
            // The row where the drag began, kept because curRow_ now changes with each move.
            // onRowDrop gets both.
            dragFrom_ = curRow_;
            for (SplitView* sv : views_)
                sv->viewport()->update();
            return true;
        }
        // The current cell follows the pointer.
        for (SplitView* sv : views_) {
            if (!sv->isVisible())
                continue;
            const QPoint p = sv->viewport()->mapFromGlobal(gp);
            if (sv->viewport()->rect().contains(p)) {
                const QModelIndex at = sv->indexAt(p);
                if (at.isValid() && at.row() < model_->rows())
                    moveCell(at.row(), at.column());
                return true;
            }
        }
        // Above or below the rows: scroll by one.
        const QPoint p = views_[1]->viewport()->mapFromGlobal(gp);
        if (p.y() < 0 && firstRow() > 0)
            setFirstRow(firstRow() - 1);
        else if (p.y() > views_[1]->viewport()->height())
            setFirstRow(firstRow() + 1);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        pressed_ = false;
        if (!dragging_)
            return true;
        dragging_ = false;
        for (SplitView* sv : views_)
            sv->viewport()->update();
        const QPoint gp = me->globalPosition().toPoint();
        const QPoint p = mapFromGlobal(gp);
        // Let go outside the grid, the drag ends without a drop. The grid itself moves no record;
        // that is for the handler.
        if (rect().contains(p) && currentRow() >= 0 && onRowDrop)
            onRowDrop(dragFrom_, curRow_);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        if (!idx.isValid() || me->button() != Qt::LeftButton)
            return true;
        if (!setCurrentCell(idx.row(), idx.column()) || !self)
            return true;
        if (onDblClick) {
            onDblClick();
            if (!self)
                return true;
        }
        const Column& col = cols_.at(idx.column());
        // The handler may have moved the current row, and then no edit is opened. A check box is
        // left out too: the first press of the double click has already toggled it.
        if (!col.locked && !col.checkBox && allowUpdate_ && currentRow() == idx.row())
            startEdit();
        return true;
    }
    default: return false;
    }
}

// --- event routing ----------------------------------------------------------

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    const bool isView = watched == views_[0] || watched == views_[1];
    const bool isViewport = watched == views_[0]->viewport() || watched == views_[1]->viewport();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == editor_)
            return handleKey(static_cast<QKeyEvent*>(event), true);
        if (isView) {
            if (watched != QApplication::focusWidget())
                return false;  // passed up from the editor
            auto* ke = static_cast<QKeyEvent*>(event);
            QPointer<Grid> self(this);
            // Keys never reach the table view's own handling, since the filter returns true either
            // way. Those the grid does not want are offered to the widgets around it.
            if (!handleKey(ke, false) && self)
                propagateKey(this, ke);
            return true;
        }
        break;
    case QEvent::InputMethod:
        // Text composed with an input method starts an edit too. The editor opens empty and is
        // given the same event, so that the first composed character is not lost.
        if (isView && !editActive()) {
            auto* ime = static_cast<QInputMethodEvent*>(event);
            if (!ime->commitString().isEmpty() || !ime->preeditString().isEmpty()) {
                if (startEditWith(QString()))
                    QCoreApplication::sendEvent(editor_, event);
                else
                    vk::sys::Beep();
            }
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (isViewport)
            return handleMouse(watched, event);
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void Grid::focusChanged(QWidget* old, QWidget* now)
{
    const bool wasIn = inside(old);
    const bool nowIn = inside(now);
    if (!wasIn && nowIn) {
        // onGotFocus is raised once per stay in the grid. When a refused cell pulls the focus
        // back, hadFocus_ is still set and the event does not come again.
        if (!hadFocus_) {
            hadFocus_ = true;
            if (onGotFocus)
                onGotFocus();
        }
    } else if (wasIn && !nowIn && now) {
        QPointer<Grid> self(this);
        // A refused cell takes the focus back: the grid has not lost it.
        if (!committing_ && !commitEdit() && self && editActive())
            return;
        if (!self)
            return;
        hadFocus_ = false;
        closeDropDown();
        if (onLostFocus)
            onLostFocus();
    }
}

}  // namespace vk::grid
