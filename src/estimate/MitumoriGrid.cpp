// Editing in the line grid: products by name or from the drop-down, range
// checks, amount and gross profit of a line, registration of new units and
// remarks, the keys of the grid, line drags and the grey subtotal lines.
#include "estimate/Mitumori.h"
#include "estimate/LineValues.h"

#include "core/ModVok.h"
#include "core/msg.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/Format.h"

#include <cmath>

using estimate::textOrNull;

namespace {

// Limits of a line's values; the limit itself is allowed.
constexpr double kQtyLimit = 999999.99;
constexpr double kPriceLimit = 99999999.99;
constexpr double kAmountLimit = 9999999999.99;

bool isNumber(const QVariant& v)
{
    if (vk::isNullValue(v) || v.typeId() == QMetaType::QString)
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d);
}

// Leading and trailing half-width blanks removed (full-width blanks stay).
QString trimHalfBlanks(const QString& s)
{
    int b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

void showAmountRefusal()
{
    ShowMsg("入力", "範囲外", QStringLiteral("金額"));
}

}  // namespace

void Mitumori::connectGrid()
{
    Grid明細->onBeforeColEdit = [this](int col, bool& cancel) { gridBeforeColEdit(col, cancel); };
    Grid明細->onBeforeColUpdate = [this](int col, const QVariant& old, bool& cancel) {
        gridBeforeColUpdate(col, old, cancel);
    };
    Grid明細->onAfterColUpdate = [this](int col) { gridAfterColUpdate(col); };
    Grid明細->onDropDownChoose = [this](int col, int ddRow) { gridDropDownChoose(col, ddRow); };
    Grid明細->onKeyDown = [this](int& key, int shift) { gridKeyDown(key, shift); };
    Grid明細->onDragStart = [this](int row, bool& cancel) { gridDragStart(row, cancel); };
    Grid明細->onRowDrop = [this](int from, int to) { gridRowDrop(from, to); };
    Grid明細->onFetchRowStyle = [this](int row, vk::grid::Style& style) {
        if (vk::isTrue(Grid明細->valueAt(row, c小計)))
            style = SyokeiStyle;
    };
    Grid明細->onError = [](const QString& message) {
        vk::dlg::showError(QStringLiteral("明細行を書き込めませんでした。\n") + message,
                           QStringLiteral("データベースエラー"));
    };
}

void Mitumori::gridBeforeColEdit(int col, bool& cancel)
{
    Q_UNUSED(col);
    // A subtotal line keeps the sum it was made with until it is deleted: a
    // quantity or price typed on it would empty it, a name would print it as
    // a product while the totals still leave it out.
    if (vk::isTrue(Grid明細->value(c小計))) {
        cancel = true;
        ShowMsg("その他", "注意", QStringLiteral("小計行は変更できません。"));
    }
}

void Mitumori::gridBeforeColUpdate(int col, const QVariant& oldValue, bool& cancel)
{
    Q_UNUSED(oldValue);
    if (col != c数量 && col != c単価 && col != c金額 && col != c粗利 && col != c仕入単価)
        return;
    const QVariant v = Grid明細->value(col);
    if (!isNumber(v)) {
        Grid明細->setValue(col, QVariant());
        cancel = true;
        return;
    }
    const double d = v.toDouble();
    // An amount beyond its limit is refused and the line keeps its value.
    if (col == c金額 && std::fabs(d) > kAmountLimit) {
        showAmountRefusal();
        Grid明細->cancelEdit();
        return;
    }
    if (col == c数量 || col == c単価) {
        const double limit = col == c数量 ? kQtyLimit : kPriceLimit;
        if (std::fabs(d) > limit)
            return;  // emptied after the write
        const QVariant other = Grid明細->value(col == c数量 ? c単価 : c数量);
        if (isNumber(other) && std::fabs(other.toDouble()) <= (col == c数量 ? kPriceLimit : kQtyLimit)) {
            const vk::Exact product = vk::Currency::fromDouble(d) * vk::Currency::fromVariant(other);
            if (!InCalc端数Range(product)) {
                showAmountRefusal();
                Grid明細->cancelEdit();
            }
        }
    }
}

void Mitumori::gridAfterColUpdate(int col)
{
    switch (col) {
    case c商品名: {
        const QVariant v = Grid明細->value(c商品名);
        if (vk::isNullValue(v))
            break;
        const int chosen = Grid明細->chosenDropDownRow();
        if (chosen >= 0) {
            // The product chosen in the list, by its code: another product of
            // the same name is never taken instead.
            CurSyohin.code = qint32(vk::nzLong(DD商品名->value(chosen, QStringLiteral("商品コード"))));
            Seek商品withCode();
        } else {
            CurSyohin.商品名 = trimHalfBlanks(v.toString());
            Seek商品with商品名();
        }
        fillLineFromCurSyohin();
        roundToShown(c単価);
        // A product with a price makes the amount follow it at once; one
        // without (not in the master, or priced 0) leaves the line's amount
        // as it was, so that retyping a name never loses it.
        if (isNumber(Grid明細->value(c数量)) && isNumber(Grid明細->value(c単価)))
            amountStep();
        profitStep();
        break;
    }
    case c数量:
    case c単価: {
        const double limit = col == c数量 ? kQtyLimit : kPriceLimit;
        roundToShown(col);
        const QVariant v = Grid明細->value(col);
        if (!vk::isNullValue(v) && std::fabs(v.toDouble()) > limit) {
            Grid明細->setValue(col, QVariant());
            Grid明細->setCol(col);
        }
        amountStep();
        profitStep();
        break;
    }
    case c金額: profitStep(); break;
    case c単位:
    case c備考: {
        const QString text = vk::nzText(Grid明細->value(col));
        if (text.isEmpty())
            break;
        const bool unit = col == c単位;
        if (AutoEntryコードマスタ(unit ? QStringLiteral("単位") : QStringLiteral("摘要"), text)) {
            if (unit)
                Read単位in見積();
            else
                Read摘要in見積();
        }
        break;
    }
    default: break;
    }
    Calc明細();
}

void Mitumori::fillLineFromCurSyohin()
{
    Grid明細->setValue(c商品コード, CurSyohin.code);
    Grid明細->setValue(c単位, textOrNull(CurSyohin.単位));
    Grid明細->setValue(c単価, CurSyohin.単価.isZero() ? QVariant() : QVariant(CurSyohin.単価.toDouble()));
    Grid明細->setValue(c非課税, CurSyohin.非課税 ? 1 : 0);
    Grid明細->setValue(c仕入単価, CurSyohin.仕入単価.toDouble());
    Grid明細->setValue(c商品区分, textOrNull(CurSyohin.商品区分));
    Grid明細->setValue(cふりがな, textOrNull(CurSyohin.ふりがな));
}

void Mitumori::roundToShown(int col)
{
    const QVariant v = Grid明細->value(col);
    if (!isNumber(v))
        return;
    const vk::Currency typed = vk::Currency::fromVariant(v);
    const vk::Currency shown =
        vk::sys::RoundHalfAway(typed, vk::sys::PatternDecimals(Grid明細->column(col).numberFormat));
    if (shown != typed || v.toDouble() != typed.toDouble())
        Grid明細->setValue(col, shown.toDouble());
}

void Mitumori::amountStep()
{
    // The amount is made of the quantity and the price as they show (and
    // print), whatever more decimals came in.
    roundToShown(c数量);
    roundToShown(c単価);
    const QVariant q = Grid明細->value(c数量);
    const QVariant p = Grid明細->value(c単価);
    if (!isNumber(q) || !isNumber(p)) {
        Grid明細->setValue(c金額, QVariant());
        return;
    }
    const vk::Exact product = vk::Currency::fromVariant(q) * vk::Currency::fromVariant(p);
    if (!InCalc端数Range(product)) {
        // Never a wrong amount: the line keeps the one it had.
        showAmountRefusal();
        return;
    }
    Grid明細->setValue(c金額, Calc端数(product, JisyaRec.行金額端数).toDouble());
}

void Mitumori::profitStep()
{
    const QVariant a = Grid明細->value(c金額);
    const QVariant s = Grid明細->value(c仕入単価);
    const QVariant q = Grid明細->value(c数量);
    if (vk::isNullValue(a) || vk::isNullValue(s) || vk::isNullValue(q))
        return;
    Grid明細->setValue(c粗利, estimate::lineProfit(a, q, s).toDouble());
}

void Mitumori::gridDropDownChoose(int col, int ddRow)
{
    if (col != c商品名)
        return;
    auto dd = [&](const char* field) { return DD商品名->value(ddRow, QString::fromUtf8(field)); };
    Grid明細->setValue(c商品コード, dd("商品コード"));
    Grid明細->setValue(c単位, dd("単位"));
    Grid明細->setValue(c単価, dd("単価"));
    Grid明細->setValue(c仕入単価, dd("仕入単価"));
    Grid明細->setValue(c粗利, QVariant());
    Grid明細->setValue(c非課税, vk::isTrue(dd("非課税")) ? 1 : 0);
}

void Mitumori::gridKeyDown(int& keyCode, int shift)
{
    Q_UNUSED(shift);
    const int col = Grid明細->col();
    if (keyCode == vk::vbKeyReturn && col == c商品名) {
        if (Grid明細->openDropDown())
            return;  // Enter chooses in the open list
        keyCode = 0;
        Grid明細->setCol(c数量);
    } else if (keyCode == vk::vbKeyReturn && col == c金額) {
        keyCode = 0;
        if (Grid明細->eof())
            return;
        const int r = Grid明細->currentRow();
        const int next = r + 1 < Grid明細->rowCount() ? r + 1 : r;
        Grid明細->setCurrentCell(next, c商品名);
    } else if (keyCode == vk::vbKeyLeft && col == c数量) {
        keyCode = 0;
        Grid明細->setCol(c商品名);
    }
}

void Mitumori::gridDragStart(int row, bool& cancel)
{
    // A subtotal line is never dragged.
    if (vk::isTrue(Grid明細->valueAt(row, c小計))) {
        cancel = true;
        return;
    }
    dragFromPos_ = row;
    const QVariant n = Grid明細->valueAt(row, c行番号);
    if (!vk::isNullValue(n))
        DragFromLine = int(vk::nzLong(n));
}

void Mitumori::gridRowDrop(int fromRow, int toRow)
{
    const QVariant n = Grid明細->valueAt(toRow, c行番号);
    if (vk::isNullValue(n))
        return;
    DragToLine = int(vk::nzLong(n));
    dragFromPos_ = fromRow;
    dragToPos_ = toRow;
    if (cmd行モード->text() == QStringLiteral("行移動"))
        LineMove();
    else
        LineCopy();
}
