// The totals of the estimate: total, taxable total, gross profit, consumption
// tax and grand total, from the lines of w見積明細.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"

#include <cmath>

void Mitumori::Calc明細()
{
    txt税計->setValue(QVariant());
    txt合計->setValue(QVariant());
    txt税抜計->setValue(QVariant());

    // Subtotal lines never count; the sums are formed exactly.
    bool ok = false;
    const auto rows = WorkDB.rows(QStringLiteral("select 金額, 粗利, 非課税 from w見積明細 where ifnull(小計, 0) = 0"),
                                  {}, &ok);
    if (!ok) {
        // No total from a failed query is shown.
        num粗利計->setValue(QVariant());
        ReportDbError(QStringLiteral("合計を計算"), WorkDB);
        return;
    }
    vk::Currency total, taxable, profit;
    for (const vk::Row& r : rows) {
        const vk::Currency amount = vk::Currency::fromVariant(r.value(0));
        total += amount;
        if (!vk::isTrue(r.value(2)))
            taxable += amount;
        profit += vk::Currency::fromVariant(r.value(1));
    }
    num粗利計->setValue(profit.toDouble());

    if (!JisyaRec.税計算 || (total.isZero() && taxable.isZero())) {
        txt合計->setValue(total.toDouble());
        return;
    }
    const QString taxClass = cmb税区分->text();
    const QString mode = cmb税端数->text();
    auto readBack = [](vk::input::ImNumber* box) { return vk::Currency::fromVariant(box->value()); };
    if (taxClass == QStringLiteral("外税")) {
        const double rate = Get消費税率(txt日付->value());
        const vk::Currency tax = Calc端数(taxable.mulRate(rate), mode);
        txt税計->setValue(tax.toDouble());
        txt税抜計->setValue(total.toDouble());
        txt合計->setValue((readBack(txt税計) + readBack(txt税抜計)).toDouble());
    } else if (taxClass == QStringLiteral("内税")) {
        const double rate = Get消費税率(txt日付->value());
        const vk::Currency net = vk::Currency::fromDouble(taxable.toDouble() / (1.0 + rate));
        const vk::Currency tax = Calc端数(vk::Exact{__int128((taxable - net).raw()) * vk::Currency::kScale}, mode);
        txt税計->setValue(tax.toDouble());
        txt税抜計->setValue((total - readBack(txt税計)).toDouble());
        txt合計->setValue(total.toDouble());
    } else {
        txt合計->setValue(total.toDouble());
    }
}
