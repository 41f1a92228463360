// The totals of the estimate: total, taxable total, gross profit, consumption
// tax and grand total, from the lines of the line work table.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "estimate/LineValues.h"

void Mitumori::Calc明細()
{
    txt税計->setValue(QVariant());
    txt合計->setValue(QVariant());
    txt税抜計->setValue(QVariant());

    QVector<store::EstimateLine> lines;
    if (!store::EstimateWorkTable(WorkDB).read(&lines)) {
        // No total from a failed query is shown.
        num粗利計->setValue(QVariant());
        ReportDbError(QStringLiteral("合計を計算"), WorkDB);
        return;
    }
    const estimate::EstimateTotals t = estimate::ComputeTotals(
        lines, {cmb税区分->text(), RoundingOf(cmb税端数->text()), TaxSettingsOf(JisyaRec), DateOf(txt日付->value())});
    num粗利計->setValue(t.profit.toDouble());
    if (t.tax)
        txt税計->setValue(t.tax->toDouble());
    if (t.net)
        txt税抜計->setValue(t.net->toDouble());
    txt合計->setValue(t.grand.toDouble());
}
