#pragma once
// The drop-down list of a grid column: the rows of a GridModel (usually a
// work table of the work file) shown under the cell. It opens from the
// cell's button or Alt+Down, follows the text typed into the cell (the first
// row whose list field begins with it becomes current), and a click on a row,
// or Enter, chooses it: the row's data field is written into the cell as an
// edit of the cell, the grid raises onDropDownChoose(col, row) and then
// commits (onBeforeColUpdate, write, onAfterColUpdate, onAfterColEdit).
// During that commit Grid::chosenDropDownRow() tells the chosen row, whose
// other fields value(row, field) reads (e.g. the product code).
#include "platform/grid/Grid.h"

#include <QFrame>

class QTableView;

namespace vk::grid {

class DropDown : public QFrame {
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent = nullptr);
    ~DropDown() override;

    void setModel(GridModel* model);  // not owned
    GridModel* model() const { return model_; }
    // The field matched against the typed text and, unless setDataField()
    // says otherwise, written into the cell.
    void setListField(const QString& field) { listField_ = field; }
    QString listField() const { return listField_; }
    void setDataField(const QString& field) { dataField_ = field; }
    QString dataField() const { return dataField_.isEmpty() ? listField_ : dataField_; }

    // Columns of the list (by field position in the model).
    void setColumnVisible(int col, bool on);
    void setColumnWidth(int col, int twips);
    void setColumnAlignment(int col, Qt::Alignment a);
    void setColumnNumberFormat(int col, const QString& format);
    void setColumnCaption(int col, const QString& caption);
    const Column& column(int col) const;
    void setVisibleRows(int n) { visibleRows_ = n; }

    int rowCount() const;
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int col) const;

    bool isOpen() const { return isVisible(); }
    int currentRow() const;
    void setCurrentRow(int row);
    // Makes the first row whose list field begins with the text current
    // (letter case ignored); false when none does.
    bool positionOn(const QString& text);
    QTableView* view() const { return view_; }

private:
    friend class Grid;
    friend class CellDelegate;
    void openUnder(Grid* grid, const QRect& cellRectInGrid, const QString& text);
    void applyColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<GridModel> model_;
    QString listField_;
    QString dataField_;
    QList<Column> cols_;
    QTableView* view_ = nullptr;
    CellDelegate* delegate_ = nullptr;
    QPointer<Grid> grid_;
    int visibleRows_ = 8;
};

}  // namespace vk::grid
