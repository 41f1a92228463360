#pragma once
// The program's grid as its plain Qt yardstick (TableWindow.h) is told to
// look, and the texts the grid shows, for comparing with the yardstick's.
// Read from the program's grid untimed, after its paint.
#include "TableWindow.h"
#include "platform/db/Recordset.h"
#include "platform/grid/Grid.h"

#include <QHeaderView>
#include <QTableView>
#include <string>
#include <vector>

namespace bench {

// The grid's shown columns in the order it shows them (its fixed part
// first).
inline std::vector<int> shownColumns(const vk::grid::Grid& grid)
{
    std::vector<int> out;
    for (int c : grid.frozenColumns())
        if (grid.column(c).visible)
            out.push_back(c);
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.column(c).visible && !grid.frozenColumns().contains(c))
            out.push_back(c);
    return out;
}

// How the grid looks now: its shown columns (field, caption, the width it
// shows them at, fitted to their texts or not, alignment, number format,
// check box), its font, its row and caption heights; the window the size
// of the grid, the table filling it.
inline TableLook lookOf(const vk::grid::Grid& grid)
{
    TableLook out;
    for (int c : shownColumns(grid)) {
        const vk::grid::Column& col = grid.column(c);
        TableColumn t;
        t.field = col.field.toStdString();
        t.caption = col.caption;
        t.width = grid.columnPixels(c);
        t.alignment = col.alignment;
        t.format = col.numberFormat;
        t.check = col.checkBox;
        out.columns.push_back(std::move(t));
    }
    const QTableView* view = grid.splitView(grid.splitCount() - 1);
    out.font = view->font();
    out.rowHeight = view->verticalHeader()->defaultSectionSize();
    out.captionHeight = view->horizontalHeader()->height();
    out.window = grid.size();
    out.margin = 0;
    return out;
}

// The texts the grid shows in its first `rows` rows, in its shown columns
// (a check cell as checkText).
inline RawRows textsOf(const vk::grid::Grid& grid, int rows)
{
    RawRows out;
    const std::vector<int> shown = shownColumns(grid);
    for (int r = 0; r < rows; ++r) {
        std::vector<RawValue> row;
        for (int c : shown) {
            const vk::grid::Column& col = grid.column(c);
            const QVariant v = grid.valueAt(r, c);
            row.push_back(col.checkBox ? checkText(vk::isTrue(v)) : vk::grid::DisplayText(col, v).toStdString());
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace bench
