#include "estimate/LineValues.h"

#include "core/ModVok.h"
#include "platform/input/ImNumber.h"

namespace estimate {

store::Money boxMoney(const vk::input::ImNumber* box)
{
    const QVariant v = box->value();
    if (v.isNull())
        return std::nullopt;
    return vk::Currency::fromVariant(v);
}

EstimateTotals ComputeTotals(const QVector<LineAmount>& lines, const QString& taxClass, const QString& mode,
                             const QVariant& date)
{
    EstimateTotals t;
    vk::Currency taxable;
    for (const LineAmount& l : lines) {
        if (l.subtotal)
            continue;
        const vk::Currency amount = vk::Currency::fromVariant(l.amount);
        t.total += amount;
        if (!vk::isTrue(l.exempt))
            taxable += amount;
        t.profit += vk::Currency::fromVariant(l.profit);
    }
    t.grand = t.total;
    // Tax whenever there is a taxable amount, even when the lines sum to 0.
    if (!JisyaRec.税計算 || (t.total.isZero() && taxable.isZero()))
        return t;
    const double rate = Get消費税率(date);
    if (taxClass == QStringLiteral("外税")) {
        const vk::Currency tax = Calc端数(taxable.mulRate(rate), mode);
        t.tax = tax;
        t.net = t.total;
        t.grand = tax + t.total;
    } else if (taxClass == QStringLiteral("内税")) {
        const vk::Currency net = vk::Currency::fromDouble(taxable.toDouble() / (1.0 + rate));
        const vk::Currency tax = Calc端数(vk::Exact{__int128((taxable - net).raw()) * vk::Currency::kScale}, mode);
        t.tax = tax;
        t.net = t.total - tax;
    }
    return t;
}

}  // namespace estimate
