#pragma once
// Inner parts of the grid kit shared by Grid and DropDown.
#include "platform/grid/Grid.h"

#include <QIdentityProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace vk::grid {

// Gives the views the column captions and empty row headings, and the
// cells' tooltips when a tooltip function is given.
class CaptionProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    CaptionProxy(std::function<QString(int)> caption, QObject* parent,
                 std::function<QString(int row, int col)> toolTip = {})
        : QIdentityProxyModel(parent), caption_(std::move(caption)), toolTip_(std::move(toolTip))
    {
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::ToolTipRole || !toolTip_)
            return QIdentityProxyModel::data(index, role);
        const QString tip = index.isValid() ? toolTip_(index.row(), index.column()) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Vertical)
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        if (role == Qt::DisplayRole)
            return caption_(section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    void captionsChanged(int count)
    {
        if (count > 0)
            emit headerDataChanged(Qt::Horizontal, 0, count - 1);
    }

private:
    std::function<QString(int)> caption_;
    std::function<QString(int, int)> toolTip_;
};

// Paints a cell: formatted text, alignment, row style, the current-cell
// highlight, check pictures and the cell button.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellDelegate(Grid* grid, DropDown* dd, QObject* parent)
        : QStyledItemDelegate(parent), grid_(grid), dd_(dd)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kButtonWidth = 16;

private:
    const Column* columnOf(int col) const;
    QVariant valueOf(int row, int col) const;
    Grid* grid_;
    DropDown* dd_;
};

// One part (split) of the grid.
class SplitView : public QTableView {
    Q_OBJECT
public:
    explicit SplitView(QWidget* parent) : QTableView(parent) {}
};

}  // namespace vk::grid
