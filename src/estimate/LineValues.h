#pragma once
// Values of an estimate line as the grid, the product entry and the detail
// panel write them.
#include "platform/db/Recordset.h"
#include "core/TaxRules.h"
#include "platform/sys/Currency.h"
#include "store/Estimate.h"
#include "store/Values.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace vk::input {
class ImNumber;
}

namespace estimate {

// The amount a number box holds: Null when the box is empty.
store::Money boxMoney(const vk::input::ImNumber* box);

// A text for a line field: empty text is Null (an empty 商品名 marks a free line).
inline QVariant textOrNull(const QVariant& v)
{
    const QString t = vk::nzText(v);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The gross profit of a line by the program's one rule (store::grossProfit):
// amount − quantity × purchase price, exactly; 0 when the purchase price is 0
// or not given.
inline vk::Currency lineProfit(const QVariant& amount, const QVariant& quantity, const QVariant& cost)
{
    return store::grossProfit(store::moneyOf(amount), store::moneyOf(quantity), store::moneyOf(cost));
}

// The first of the lines (an index) that holds a quantity, a unit price or
// an amount but no name (or one of blanks only), -1 when none does. Such a
// line counts in the totals and prints, but no save can store it: it is
// refused before either. Subtotal lines are not asked.
int FirstUnnamedPricedLine(const QVector<store::EstimateLine>& lines);

// The totals of an estimate's lines: subtotal lines never count; sums are
// exact; with tax calculation on and an amount to tax, the consumption tax in
// the tax class (外税: added; 内税: contained; any other class: none) at the
// rate of the date, rounded by the rounding mode.
struct EstimateTotals {
    vk::Currency total;     // sum of the amounts
    vk::Currency profit;    // sum of the gross profits
    std::optional<vk::Currency> tax, net;  // set when tax applies
    vk::Currency grand;     // what the estimate comes to
};
// The rules of the totals, given as values: the estimate's tax class and tax
// rounding, the company's tax settings and the estimate's date.
struct TaxTerms {
    QString taxClass;
    Rounding rounding = Rounding::切り捨て;
    TaxSettings settings;
    QDate date;
};
EstimateTotals ComputeTotals(const QVector<const store::EstimateLine*>& lines, const TaxTerms& terms);
EstimateTotals ComputeTotals(const QVector<store::EstimateLine>& lines, const TaxTerms& terms);

}  // namespace estimate
