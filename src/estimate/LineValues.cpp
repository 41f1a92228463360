/*
 * Reads number boxes as optional money, finds priced lines that have no name, and adds lines up to
 * the estimate's total, profit and consumption tax. Nothing is kept here between calls. The whole
 * tax rule sits in the ComputeTotals that takes pointers; the one that takes the lines themselves
 * only forwards to it.
 */
#include "estimate/LineValues.h"

#include "platform/input/ImNumber.h"

namespace estimate {

store::Money boxMoney(const vk::input::ImNumber* box)
{
    const QVariant v = box->value();
    if (v.isNull())
        return std::nullopt;
    return vk::Currency::fromVariant(v);
}

int FirstUnnamedPricedLine(const QVector<store::EstimateLine>& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const store::EstimateLine& l = lines.at(i);
        if (!l.小計 && !l.isStored() && (l.数量 || l.単価 || l.金額))
            return i;
    }
    return -1;
}

EstimateTotals ComputeTotals(const QVector<const store::EstimateLine*>& lines, const TaxTerms& terms)
{
    EstimateTotals t;
    vk::Currency taxable;
    for (const store::EstimateLine* l : lines) {
        if (l->小計)
            continue;
        const vk::Currency amount = l->金額.value_or(vk::Currency());
        t.total += amount;
        if (!l->非課税)
            taxable += amount;
        t.profit += l->粗利.value_or(vk::Currency());
    }
    t.grand = t.total;
    // Tax whenever there is a taxable amount, even when the lines sum to 0.
    if (!terms.settings.税計算 || (t.total.isZero() && taxable.isZero()))
        return t;
    const double rate = Get消費税率(terms.settings, terms.date);
    if (terms.taxClass == QStringLiteral("外税")) {
        const vk::Currency tax = Calc端数(taxable.mulRate(rate), terms.rounding);
        t.tax = tax;
        t.net = t.total;
        t.grand = tax + t.total;
    } else if (terms.taxClass == QStringLiteral("内税")) {
        // Here the tax is taken out of the amounts: at 10%, a taxable 1100 and an untaxed 500 give
        // a tax of 100, so t.net is 1500 and t.grand stays 1600.
        const vk::Currency net = vk::Currency::fromDouble(taxable.toDouble() / (1.0 + rate));
        const vk::Currency tax =
            Calc端数(vk::Exact{__int128((taxable - net).raw()) * vk::Currency::kScale}, terms.rounding);
        t.tax = tax;
        t.net = t.total - tax;
    }
    return t;
}

EstimateTotals ComputeTotals(const QVector<store::EstimateLine>& lines, const TaxTerms& terms)
{
    // The pointers reach into the caller's vector, so they hold only while it is unchanged, here
    // for the length of the call.
    QVector<const store::EstimateLine*> all;
    all.reserve(lines.size());
    for (const store::EstimateLine& l : lines)
        all.push_back(&l);
    return ComputeTotals(all, terms);
}

}  // namespace estimate
