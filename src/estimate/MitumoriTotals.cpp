// The totals of the estimate: total, taxable total, gross profit, consumption
// tax and grand total, from the lines of w見積明細.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "estimate/LineValues.h"

void Mitumori::Calc明細()
{
    txt税計->setValue(QVariant());
    txt合計->setValue(QVariant());
    txt税抜計->setValue(QVariant());

    bool ok = false;
    const auto rows = WorkDB.rows(QStringLiteral("select 金額, 粗利, 非課税, 小計 from w見積明細"), {}, &ok);
    if (!ok) {
        // No total from a failed query is shown.
        num粗利計->setValue(QVariant());
        ReportDbError(QStringLiteral("合計を計算"), WorkDB);
        return;
    }
    QVector<estimate::LineAmount> lines;
    lines.reserve(rows.size());
    for (const vk::Row& r : rows)
        lines.push_back({r.value(0), r.value(1), r.value(2), vk::isTrue(r.value(3))});
    const estimate::EstimateTotals t =
        estimate::ComputeTotals(lines, cmb税区分->text(), cmb税端数->text(), txt日付->value());
    num粗利計->setValue(t.profit.toDouble());
    if (t.tax)
        txt税計->setValue(t.tax->toDouble());
    if (t.net)
        txt税抜計->setValue(t.net->toDouble());
    txt合計->setValue(t.grand.toDouble());
}
