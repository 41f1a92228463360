#pragma once
// The bound grid: rows of a GridModel (a work table of the work file, or an
// in-memory array) shown in one or two side-by-side parts (splits), edited
// in place with the events told under Editing below.
//
// Columns: grid column i shows field i of the model. Each column has a
// caption, a width in twips (1440 per inch, converted by the screen's
// logical resolution), an alignment, a number format, and may be hidden,
// locked (no editing), a check column (a Yes/No value shown as a picture),
// translated by value items, or tied to a drop-down list.
//
// Splits: setFrozenColumns() puts columns into a fixed left part without
// scroll bars (split 0); the other shown columns scroll on the right
// (split 1). Without frozen columns there is one split, index 0. Both parts
// move through the rows together.
//
// Current cell: currentRow() is the row index in the model (0-based; -1
// past the last row or before the first), col() the column index. row() is
// the current row's place among the rows in view (0 = the top row shown,
// firstRow()).
//
// Editing: typing starts an edit (onBeforeColEdit may cancel it; locked
// columns refuse it); Enter, Tab, the arrows, a click elsewhere, a move made
// in code, focus leaving the grid or commitEdit() commit it: onBeforeColUpdate
// (may cancel: the editor stays open), the value is written to the table at
// once, onAfterColUpdate, onAfterColEdit. Esc drops the edit. An empty text
// is stored as Null; in a numeric column (one with a number format, or set
// numeric) the text is stored as a number, and a text that is not a number
// is refused unless onBeforeColUpdate changed or refused it first. A numeric
// cell refused while it holds no number (a text, or an empty cell that
// onBeforeColUpdate refused) is refused visibly: a warning box, title
// "入力注意", says that the column needs a number. A refused cell keeps the
// focus: focus leaving the grid commits the edit, and when the commit is
// refused the focus comes back to the cell (a command's leave step then
// stops the command, vk::LeaveFocusedControl).
//
// Keys: onKeyDown sees every key first with its Windows key code (setting it
// to 0 swallows the key), onKeyPress every typed character. Enter then moves
// to the next shown column (from the fixed part into the right part) and
// from the last column to the first column of the next row; Tab and
// Shift+Tab likewise; arrows, Home/End, PageUp/PageDown move the cell; F2
// edits the cell's text; Space toggles a check cell; Alt+Down opens the
// column's drop-down.
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableView;
class QKeyEvent;

namespace vk::input {
class TextFilter;
}

namespace vk::grid {

class DropDown;
class SplitView;
class CellDelegate;
class CaptionProxy;

// A row style: colours left invalid and bold false keep the grid's normal look.
struct Style {
    QColor backColor;
    QColor foreColor;
    bool bold = false;
};

struct Column {
    QString field;
    QString caption;
    int widthTwips = 1200;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString numberFormat;
    bool numeric = false;
    bool locked = false;
    bool visible = true;
    bool checkBox = false;
    int checkSide = 13;  // pixels: the side of a check column's box picture
    QList<QPair<QVariant, QString>> valueItems;
    DropDown* dropDown = nullptr;
    bool button = false;
    int ime = -1;        // -1: leave the input method alone; 0 closed; 1 open
    int maxLength = 0;   // characters; 0: no limit
    bool fitTexts = false;  // widened to its widest text (see setFitToTexts)

    bool isNumeric() const { return numeric || !numberFormat.isEmpty(); }
};

// The text a column shows for a value (format, value items; check columns
// give an empty text).
QString DisplayText(const Column& c, const QVariant& v);

class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Binds the grid to a model (not owned). Columns are made for its fields,
    // captions equal to the field names; the current cell goes to the first row.
    void setModel(GridModel* model);
    GridModel* model() const { return model_; }
    int columnCount() const { return int(cols_.size()); }
    int colIndex(const QString& field) const;  // -1 when unknown
    const Column& column(int col) const;

    // Column settings (by column index).
    void setCaption(int col, const QString& caption);
    void setWidthTwips(int col, int twips);
    void setAlignment(int col, Qt::Alignment a);
    void setNumberFormat(int col, const QString& format);
    void setNumeric(int col, bool on);
    void setLocked(int col, bool on);
    void setColumnVisible(int col, bool on);
    void setCheckBox(int col, bool on);
    void setCheckSide(int col, int pixels);
    void setValueItems(int col, const QList<QPair<QVariant, QString>>& items);
    void setDropDown(int col, DropDown* dd);
    void setButton(int col, bool on);
    void setIme(int col, int mode);
    void setMaxLength(int col, int chars);
    // A column that fits its texts: whenever the rows are read again
    // (rebind, refresh) it grows towards its widest text, never narrower
    // than its width, but only into the room the grid shows beside every
    // other shown column at its own width, so that no column is pushed out
    // of view. Columns that want more than there is share the room: each
    // gets what it needs up to an even share, the rest goes to those that
    // need more. The shares follow the grid's size. A text longer than its
    // column is cut there with "…" and shown whole in the cell's tooltip.
    // Every column can also be widened or narrowed by dragging its
    // caption's edge; that width is then the column's own and stays.
    void setFitToTexts(int col, bool on);
    // The width a column is shown at now, in pixels.
    int columnPixels(int col) const;
    int twipsToPixels(int twips) const;
    // With updates off no cell can be edited or toggled (list and lookup grids);
    // the program still writes with setValue().
    void setAllowUpdate(bool on) { allowUpdate_ = on; }
    bool allowUpdate() const { return allowUpdate_; }
    // Opens or closes the input method on the grid now, whatever the
    // column.
    void setInputMethod(bool open);

    // Splits.
    void setFrozenColumns(const QList<int>& cols);
    QList<int> frozenColumns() const { return frozen_; }
    int splitCount() const { return frozen_.isEmpty() ? 1 : 2; }
    int splitOf(int col) const;
    int split() const { return splitOf(curCol_); }
    // Makes a split current: the current column moves to the split's first
    // shown column unless it already lies in that split.
    bool setSplit(int split);
    QTableView* splitView(int split) const;
    void setRecordSelectors(bool on);
    // Scroll bars of the right-hand (or only) split.
    void setScrollBars(bool horizontal, bool vertical);
    // The value written when a check cell is ticked (1 by default; -1 for
    // tables that store True as -1).
    void setCheckTrueValue(const QVariant& v) { checkTrue_ = v; }

    // Rows and the current cell.
    int rowCount() const;
    int currentRow() const;
    int col() const { return curCol_; }
    bool setCurrentRow(int row);
    bool setCol(int col);
    bool setCurrentCell(int row, int col);
    int row() const;                 // place among the rows in view; -1 without a current row
    bool setRow(int visiblePos);
    int firstRow() const;
    void setFirstRow(int row);
    int visibleRowCount() const;
    bool bof() const { return curRow_ < 0; }
    bool eof() const;
    bool moveFirst();
    bool moveLast();
    bool moveNext();      // past the last row: eof(), no current row
    bool movePrevious();  // before the first row: bof()
    // The rowid of the current row (of any row) for a work table; the row
    // index for other models.
    QVariant bookmark() const;
    QVariant bookmarkOf(int row) const;
    bool setBookmark(const QVariant& bm);

    // Values of the current row. During an edit the edited column answers
    // with the pending value, and setValue() on it changes the editor's text;
    // other columns are written to the table at once.
    QVariant value(int col) const;
    QVariant value(const QString& field) const { return value(colIndex(field)); }
    QString text(int col) const;
    bool setValue(int col, const QVariant& v);
    bool setValue(const QString& field, const QVariant& v) { return setValue(colIndex(field), v); }
    QVariant valueAt(int row, int col) const;

    // Editing.
    bool editActive() const { return editCol_ >= 0; }
    int editCol() const { return editCol_; }
    QString editText() const;
    void setEditText(const QString& t);
    // Starts an edit with the cell's own text, or with a text replacing it;
    // false when refused (locked or check column, onBeforeColEdit, no row).
    bool startEdit();
    bool startEditWith(const QString& text);
    bool commitEdit();  // true when nothing is pending afterwards
    bool update() { return commitEdit(); }
    void cancelEdit();
    QLineEdit* editor() const { return editor_; }
    // Toggles the check cell of the current row (as a click would).
    bool toggleCheck(int col);

    // Deletes the current row from the table; the next row becomes current.
    bool deleteCurrentRow();
    // Re-reads the model; the first row becomes current and the top row.
    void refresh();
    // After the program refilled the grid's array (ArrayModel): the grid
    // reads it again from the first row, which becomes current and the top
    // row. No row-change event is raised: the program that refilled it does
    // what follows itself.
    void rebind();

    // Row styles.
    void setFetchRowStyle(bool on);
    bool fetchRowStyle() const { return fetchRowStyle_; }
    Style rowStyle(int row) const;

    // Row drag.
    void setAllowRowDrag(bool on) { allowDrag_ = on; }
    bool dragging() const { return dragging_; }

    // Drop-downs.
    DropDown* openDropDown() const { return openDd_; }
    bool showDropDown();  // opens the current column's drop-down
    void closeDropDown();
    // The drop-down row chosen for the commit in progress (-1 otherwise).
    int chosenDropDownRow() const { return chosenDdRow_; }
    void chooseDropDownRow(int ddRow);

    // The widget that receives the keys now (editor or the current split).
    QWidget* focusTarget() const;
    // The rectangle of a cell in the grid's coordinates (empty when not in view).
    QRect cellRect(int row, int col) const;

    // Events.
    std::function<void(int col, bool& cancel)> onBeforeColEdit;
    std::function<void(int col, const QVariant& oldValue, bool& cancel)> onBeforeColUpdate;
    std::function<void(int col)> onAfterColUpdate;
    std::function<void(int col)> onAfterColEdit;
    std::function<void(int lastRow, int lastCol)> onRowColChange;
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int col)> onButtonClick;
    std::function<void(int col, int dropDownRow)> onDropDownChoose;
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void(int row, Style& style)> onFetchRowStyle;
    // A drag of a row starts (the dragged cell is current); cancel stops it.
    std::function<void(int row, bool& cancel)> onDragStart;
    // The drag ended over the grid; the drop row is current.
    std::function<void(int fromRow, int toRow)> onRowDrop;
    // A failed write (default: the error box of the dialog seam).
    std::function<void(const QString& message)> onError;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // After a value was written: repaint, then the after-update and after-edit events.
    void raiseAfterUpdate(int col);
    // The warning of a number cell refused without a number (through the
    // message-box seam): "<column>が数値ではありません。数値を指定してください".
    void refuseNumber(int col);
    friend class CellDelegate;
    friend class DropDown;
    SplitView* viewOfSplit(int split) const;
    SplitView* viewOfCol(int col) const;
    int splitOfView(const QObject* viewOrViewport) const;
    QList<int> displayOrder() const;
    int nextCol(int col, int dir) const;
    void applyColumns();
    void fitColumnsToTexts();
    void shareRoom();
    void applyWidths();
    int ownPixels(int col) const;
    int textPixels(const QString& text) const;
    QString cellToolTip(int row, int col) const;
    void userResized(int col, int pixels);
    void applyIme();
    void syncViews();
    void placeEditor();
    void updateFrozenWidth();
    bool handleKey(QKeyEvent* e, bool fromEditor);
    bool moveCell(int row, int col);
    bool navigate(int rowDelta, int colDir, bool wrap);
    bool handleMouse(QObject* viewport, QEvent* e);
    QVariant pendingValue() const;
    bool beginEdit(const QString* replaceWith);
    QString rawEditText(int col, const QVariant& v) const;
    void reportError(const QString& m);
    void focusChanged(QWidget* old, QWidget* now);
    void modelWasReset();
    bool inside(const QWidget* w) const;

    QPointer<GridModel> model_;
    QList<Column> cols_;
    bool allowUpdate_ = true;
    QList<int> frozen_;
    SplitView* views_[2] = {nullptr, nullptr};
    QWidget* leftPad_ = nullptr;
    QWidget* leftBox_ = nullptr;
    CellDelegate* delegate_ = nullptr;
    QLineEdit* editor_ = nullptr;
    vk::input::TextFilter* editFilter_ = nullptr;
    int curRow_ = -1;
    int curCol_ = 0;
    int editCol_ = -1;
    int editRow_ = -1;
    QVariant editOld_;
    bool committing_ = false;
    int moveSerial_ = 0;
    bool fetchRowStyle_ = false;
    bool recordSelectors_ = false;
    QVariant checkTrue_ = 1;
    bool allowDrag_ = false;
    bool dragging_ = false;
    bool pressed_ = false;
    QPoint pressPos_;
    int dragFrom_ = -1;
    QPointer<DropDown> openDd_;
    int chosenDdRow_ = -1;
    int toggleCol_ = -1;
    QVariant toggleValue_;
    CaptionProxy* proxy_ = nullptr;
    bool hadFocus_ = false;
    // Per column, in pixels (0: none): the width its texts need, the width
    // it was given towards that, and the width the user dragged it to.
    QVector<int> needPx_, fittedPx_, userPx_;
    bool settingWidths_ = false;
};

}  // namespace vk::grid
