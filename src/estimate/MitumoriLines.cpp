// Line operations of the estimate screen: delete, insert, move and copy, and
// subtotal lines. Every rebuild goes through the snapshot w見積明細ソート,
// keeps the grid's order, numbers the lines 1..n and keeps at most 100.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "core/msg.h"

namespace {

constexpr int kMaxLines = 100;

const QString kFields = QStringLiteral("行番号, 商品コード, 商品名, 数量, 単位, 単価, 金額, 粗利, 備考, 仕入単価, "
                                       "非課税, 商品区分, ふりがな, 行挿入, 小計");

// A line as a new row of the table gives it: the three flags False, the rest Null.
vk::Row blankLine()
{
    vk::Row r(Mitumori::kColCount);
    r[Mitumori::c非課税] = 0;
    r[Mitumori::c行挿入] = 0;
    r[Mitumori::c小計] = 0;
    return r;
}

}  // namespace

QVector<vk::Row> Mitumori::readLines(bool* ok)
{
    return WorkDB.rows(QStringLiteral("select ") + kFields + QStringLiteral(" from w見積明細 order by 行番号, rowid"),
                       {}, ok);
}

bool Mitumori::rebuildLines(const std::function<void(QVector<vk::Row>&)>& edit, const QString& what)
{
    bool ok = false;
    {
        vk::Transaction tx(WorkDB);
        ok = tx.ok() && WorkDB.exec(QStringLiteral("delete from w見積明細ソート")) &&
             WorkDB.exec(QStringLiteral("insert into w見積明細ソート (") + kFields + QStringLiteral(") select ") +
                         kFields + QStringLiteral(" from w見積明細 order by 行番号, rowid"));
        QVector<vk::Row> rows;
        if (ok)
            rows = WorkDB.rows(QStringLiteral("select ") + kFields +
                                   QStringLiteral(" from w見積明細ソート order by rowid"),
                               {}, &ok);
        if (ok) {
            edit(rows);
            // Dropped by count: the lines past the hundredth.
            if (rows.size() > kMaxLines)
                rows.resize(kMaxLines);
            ok = WorkDB.exec(QStringLiteral("delete from w見積明細"));
            const QString insert = QStringLiteral("insert into w見積明細 (") + kFields +
                                   QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (int i = 0; ok && i < rows.size(); ++i) {
                vk::Row& r = rows[i];
                r[c行番号] = i + 1;
                ok = WorkDB.exec(insert, QVariantList(r.begin(), r.end()));
            }
        }
        ok = ok && tx.commit();
    }
    if (!ok)
        ReportDbError(what, WorkDB);
    return ok;
}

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
        [at](QVector<vk::Row>& rows) {
            vk::Row r = blankLine();
            r[c行挿入] = 1;
            rows.insert(qMin(at, int(rows.size())), r);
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
    const int dest = from < to ? to - 1 : to;
    const bool ok = rebuildLines(
        [from, dest](QVector<vk::Row>& rows) {
            const vk::Row moved = rows.takeAt(from);
            rows.insert(dest, moved);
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
    if (from == to || from < 0 || to < 0 || from >= n || to >= n || refuseWhenFull()) {
        done();
        return;
    }
    const int first = Grid明細->firstRow();
    const bool ok = rebuildLines([from, to](QVector<vk::Row>& rows) { rows.insert(to, rows.at(from)); },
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
    for (int i = r - 1; i >= 0 && !subtotal(i); --i)
        sum += vk::Currency::fromVariant(Grid明細->valueAt(i, c金額));

    const int first = Grid明細->firstRow();
    const bool ok = rebuildLines(
        [r, sum](QVector<vk::Row>& rows) {
            vk::Row line = blankLine();
            line[c商品名] = QStringLiteral(" 小 計");
            line[c小計] = 1;
            line[c金額] = sum.toDouble();
            rows.insert(qMin(r, int(rows.size())), line);
        },
        QStringLiteral("小計行を作成"));
    if (!ok)
        return;
    Grid明細->setFetchRowStyle(true);
    placeCurrentRow(r, first);
    Calc明細();
    Grid明細->setFocus();
}
