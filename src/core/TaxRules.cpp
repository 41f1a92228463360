// Rounding to whole amounts and the consumption-tax rate.
#include "core/TaxRules.h"

#include <cmath>

Rounding RoundingOf(const QString& text)
{
    if (text == QStringLiteral("切り捨て"))
        return Rounding::切り捨て;
    if (text == QStringLiteral("四捨五入"))
        return Rounding::四捨五入;
    return Rounding::切り上げ;
}

namespace {
constexpr __int128 kUnit = vk::Exact::kScale;                  // 1 in units of 1e-8
constexpr __int128 kLimit = __int128(999999999999) * 1000000;  // 9999999999.99
}  // namespace

bool InCalc端数Range(const vk::Exact& amount)
{
    return amount.units <= kLimit && amount.units >= -kLimit;
}

vk::Currency Calc端数(const vk::Exact& amount, Rounding mode)
{
    if (!InCalc端数Range(amount))
        return {};
    const __int128 u = amount.units;
    __int128 adjusted;
    switch (mode) {
    case Rounding::切り捨て:
        adjusted = u > 0 ? u + 1 : u;  // the 1e-8 nudge absorbs a product's noise
        break;
    case Rounding::四捨五入:
        adjusted = u > 0 ? u + kUnit / 2 : u - kUnit / 2;
        break;
    case Rounding::切り上げ:
    default:
        adjusted = u > 0 ? u + 99999000 : u - 99999000;  // 0.99999
        break;
    }
    // Division of integers cuts towards zero.
    return vk::Currency::fromLong(static_cast<std::int64_t>(adjusted / kUnit));
}

vk::Currency Calc端数(double amount, Rounding mode)
{
    if (!std::isfinite(amount) || amount > 9999999999.99 || amount < -9999999999.99)
        return {};
    vk::Exact e = vk::Exact::fromDouble(amount);
    // The limits themselves are rounded normally.
    if (e.units > kLimit)
        e.units = kLimit;
    else if (e.units < -kLimit)
        e.units = -kLimit;
    return Calc端数(e, mode);
}

double Get消費税率(const TaxSettings& settings, const QDate& date)
{
    if (!date.isValid() || !settings.税実施.isValid() || settings.税率 == 0)
        return 0.05;
    if (date >= settings.税実施)
        return settings.税率 / 100.0;
    // Before the rate took effect: the earlier rate of the settings, or 3%.
    return settings.税率2 != 0 ? settings.税率2 / 100.0 : 0.03;
}
