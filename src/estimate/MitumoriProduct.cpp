// Product entry from the product lookup library: one product into the
// current line, or the marked products into the current line and the lines
// below it.
#include "estimate/Mitumori.h"
#include "estimate/LineValues.h"

#include "core/ModVok.h"
#include "lookup/itemfind/ClsItemFind.h"

using estimate::textOrNull;

namespace {

QVariant moneyOrNull(const QVariant& v)
{
    return vk::isNullValue(v) ? QVariant() : QVariant(vk::Currency::fromVariant(v).toDouble());
}

}  // namespace

void Mitumori::productAmountAndProfit()
{
    // A subtotal line keeps its sum.
    if (vk::isTrue(Grid明細->value(c小計)))
        return;
    amountStep();
    const QVariant a = Grid明細->value(c金額);
    const QVariant q = Grid明細->value(c数量);
    if (vk::isNullValue(a) || vk::isNullValue(q)) {
        Grid明細->setValue(c粗利, QVariant());
        return;
    }
    Grid明細->setValue(c粗利, estimate::lineProfit(a, q, Grid明細->value(c仕入単価)).toDouble());
}

void Mitumori::cmd商品_Click()
{
    // A pending cell edit is taken first; one the grid refuses stays open.
    if (!Grid明細->commitEdit())
        return;
    lookup::ClsItemFind find;
    if (find) {
        find.setFrmStyle(0);
        find.setSingleChoice(true);
        const QString dec = JisyaRec.小数使用;
        find.setDecimalMode(dec == QStringLiteral("数量＋単価") || dec == QStringLiteral("単価"));
        find.setDataFileName(DataFile);
        if (find.show() && find.SetRetVal()) {
            if (!find.singleChoice()) {
                // Marked products, one per line from the current line down.
                const int count = find.markCount();
                const QStringList codes = find.codeList();
                for (int i = 0; i < count; ++i) {
                    const QString field = codes.value(i).trimmed();
                    bool isCode = false;
                    const qint64 code = field.toLongLong(&isCode);
                    if (field.isEmpty() || !isCode)
                        continue;
                    if (Grid明細->eof() || Grid明細->currentRow() < 0)
                        break;  // no line is added past the last one
                    CurSyohin.code = qint32(code);
                    Seek商品withCode();
                    Grid明細->setValue(c商品コード, code);
                    Grid明細->setValue(c商品名, textOrNull(CurSyohin.商品名));
                    Grid明細->setValue(c商品区分, textOrNull(CurSyohin.商品区分));
                    Grid明細->setValue(c単位, textOrNull(CurSyohin.単位));
                    Grid明細->setValue(c単価, CurSyohin.単価.toDouble());
                    Grid明細->setValue(c仕入単価, CurSyohin.仕入単価.toDouble());
                    Grid明細->setValue(c非課税, CurSyohin.非課税 ? 1 : 0);
                    Grid明細->setValue(cふりがな, textOrNull(CurSyohin.ふりがな));
                    Grid明細->setValue(c小計, 0);  // a product line is no subtotal
                    productAmountAndProfit();
                    Grid明細->moveNext();
                }
            } else {
                const QVariant code = find.itemCode();
                if (!vk::isNullValue(code) && !code.toString().trimmed().isEmpty()) {
                    Grid明細->setValue(c商品コード, code.toString().trimmed().toLongLong());
                    Grid明細->setValue(c商品名, textOrNull(find.itemName()));
                    Grid明細->setValue(c商品区分, textOrNull(find.itemClass()));
                    Grid明細->setValue(c単位, textOrNull(find.unit()));
                    Grid明細->setValue(c単価, moneyOrNull(find.unitPrice()));
                    Grid明細->setValue(c仕入単価, moneyOrNull(find.purchasePrice()));
                    Grid明細->setValue(c非課税, find.taxExempt() ? 1 : 0);
                    Grid明細->setValue(cふりがな, textOrNull(find.kana()));
                    Grid明細->setValue(c小計, 0);
                    productAmountAndProfit();
                }
                // Closed without a product: the line stays as it was (an
                // amount typed over quantity times price included).
            }
        }
    }
    Calc明細();
}
