// Line operations of the estimate screen: delete, insert, move and copy, and
// subtotal lines. Every rebuild goes through the line work table's rebuild:
// it keeps the grid's order, numbers the lines 1..n and keeps at most 100.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "core/msg.h"

namespace {

constexpr int kMaxLines = store::EstimateWorkTable::kLines;

}  // namespace

// Runs one edit inside the work table's rebuild. A failure is reported here under the given
// operation name, so callers need no message of their own and just stop on false.
bool Mitumori::rebuildLines(const std::function<void(QVector<store::EstimateLine>&)>& edit, const QString& what)
{
    if (store::EstimateWorkTable(WorkDB).rebuild(edit))
        return true;
    ReportDbError(what, WorkDB);
    return false;
}

// Starts at the last allowed position, so a grid with fewer than kMaxLines rows passes unchecked.
// With a limit of 100 and 100 rows, index 99 is read: a blank product name may be pushed off, a
// filled one refuses.
bool Mitumori::refuseWhenFull()
{
    // One more line pushes the last one off: never a line that holds a product.
    const int n = Grid明細->rowCount();
    for (int i = kMaxLines - 1; i < n; ++i) {
        if (!vk::nzText(Grid明細->valueAt(i, c商品名)).isEmpty()) {
            ShowMsg("行指定", "余白なし", QString());
            return true;
        }
    }
    return false;
}

// The refresh comes first because the row count that limits the selection is taken from the
// reloaded grid. An empty grid is skipped, as the bounds would be 0 and -1.
void Mitumori::placeCurrentRow(int row, int firstRow)
{
    Grid明細->refresh();
    Grid明細->setFirstRow(firstRow);
    if (Grid明細->rowCount() > 0)
        Grid明細->setCurrentRow(qBound(0, row, Grid明細->rowCount() - 1));
}

void Mitumori::DeleteLine()
{
    if (Grid明細->currentRow() < 0)
        return;  // no line to delete
    Grid明細->deleteCurrentRow();
    Grid明細->setFocus();
    Calc明細();
}

void Mitumori::InsertLine()
{
    int at = Grid明細->currentRow();
    if (at < 0) {
        if (Grid明細->rowCount() > 0)
            return;
        at = 0;  // no line left at all: the new one is the first
    }
    if (refuseWhenFull())
        return;
    const int first = Grid明細->firstRow();
    const bool ok = rebuildLines(
        [at](QVector<store::EstimateLine>& lines) {
            store::EstimateLine l = store::EstimateWorkTable::emptyLine();
            l.行挿入 = true;
            // The position comes from the grid, the list from the work table; the cap turns a
            // position past the end into an append.
            lines.insert(qMin(at, int(lines.size())), l);
        },
        QStringLiteral("行を挿入"));
    if (!ok)
        return;
    placeCurrentRow(at, first);
    Calc明細();
}

void Mitumori::LineMove()
{
    const int from = dragFromPos_, to = dragToPos_;
    // Position -1 fails the range check below, so another call without a new drag changes nothing.
    const auto done = [this] {
        DragFromLine = DragToLine = 0;
        dragFromPos_ = dragToPos_ = -1;
    };
    const int n = Grid明細->rowCount();
    if (from == to || from < 0 || to < 0 || from >= n || to >= n) {
        done();
        return;
    }
    const int first = Grid明細->firstRow();
    // Taking the line out shifts the later ones up by one. Moving 2 to 5 therefore inserts at 4,
    // just before the target row; moving 5 to 2 inserts at 2.
    const int dest = from < to ? to - 1 : to;
    const bool ok = rebuildLines(
        [from, dest](QVector<store::EstimateLine>& lines) {
            const store::EstimateLine moved = lines.takeAt(from);
            lines.insert(dest, moved);
        },
        QStringLiteral("行を移動"));
    done();
    if (ok)
        placeCurrentRow(dest, first);
}

void Mitumori::LineCopy()
{
    const int from = dragFromPos_, to = dragToPos_;
    const auto done = [this] {
        DragFromLine = DragToLine = 0;
        dragFromPos_ = dragToPos_ = -1;
    };
    const int n = Grid明細->rowCount();
    // refuseWhenFull stands last since it can show a message: a drop on the same row or out of
    // range ends silently.
    if (from == to || from < 0 || to < 0 || from >= n || to >= n || refuseWhenFull()) {
        done();
        return;
    }
    const int first = Grid明細->firstRow();
    const bool ok = rebuildLines([from, to](QVector<store::EstimateLine>& lines) { lines.insert(to, lines.at(from)); },
                                 QStringLiteral("行をコピー"));
    done();
    if (!ok)
        return;
    placeCurrentRow(to, first);
    Calc明細();
}

void Mitumori::Create小計()
{
    const int r = Grid明細->currentRow();
    if (r < 0 || vk::isNullValue(Grid明細->valueAt(r, c行番号)))
        return;
    const int n = Grid明細->rowCount();
    auto subtotal = [this](int row) { return row >= 0 && row < Grid明細->rowCount() && vk::isTrue(Grid明細->valueAt(row, c小計)); };
    // Row 0 is ruled out before the later checks read row r - 1.
    QString refusal;
    if (r == 0)
        refusal = QStringLiteral("1行目には小計を作成できません。");
    else if (subtotal(r))
        refusal = QStringLiteral("小計行を重ねて計を作成することはできません。");
    else if (subtotal(r - 1))
        refusal = QStringLiteral("小計の次行には小計は作成できません。");
    else if (vk::nzText(Grid明細->valueAt(r - 1, c商品名)).isEmpty())
        refusal = QStringLiteral("直前行が空白行のとき小計は作成できません。");
    else if (r + 1 < n && subtotal(r + 1))
        refusal = QStringLiteral("小計の前行には小計は作成できません。");
    if (!refusal.isEmpty()) {
        ShowMsg("その他", "注意", refusal);
        return;
    }
    if (refuseWhenFull())
        return;

    // The lines above, back to the previous subtotal line.
    vk::Currency sum;
    // With a subtotal at row 2 and the cursor on row 5, rows 4 and 3 are added and the loop stops
    // at 2, so no amount is counted twice.
    for (int i = r - 1; i >= 0 && !subtotal(i); --i)
        sum += vk::Currency::fromVariant(Grid明細->valueAt(i, c金額));

    const int first = Grid明細->firstRow();
    const bool ok = rebuildLines(
        [r, sum](QVector<store::EstimateLine>& lines) {
            store::EstimateLine line = store::EstimateWorkTable::emptyLine();
            line.商品名 = QStringLiteral(" 小 計");
            line.小計 = true;
            line.金額 = sum;
            lines.insert(qMin(r, int(lines.size())), line);
        },
        QStringLiteral("小計行を作成"));
    if (!ok)
        return;
    // Turns on the per-row style callback from connectGrid, which gives lines flagged 小計 their own
    // style.
    Grid明細->setFetchRowStyle(true);
    placeCurrentRow(r, first);
    Calc明細();
    Grid明細->setFocus();
}
