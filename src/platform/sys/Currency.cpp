/*
 * Turns doubles, stored values and text into ten-thousandths and back into text. Products stay at
 * 1e-8 in an Exact until toCurrency brings them down to four decimals, so a chain such as mul
 * rounds once, at its end.
 */
#include "platform/sys/Currency.h"

#include "platform/sys/Format.h"

#include <cmath>

namespace vk {

namespace {
// Divides with rounding of halves to even.
__int128 divRoundEven(__int128 n, __int128 d)
{
    // Division cuts towards zero and the remainder takes the sign of n, so rounding moves q away
    // from zero. With d = 10000, 25000 gives 2, 35000 gives 4 and -35000 gives -4.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r == 0)
        return q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const bool neg = (n < 0) != (d < 0);
    if (twice > (d < 0 ? -d : d) || (twice == (d < 0 ? -d : d) && (q % 2 != 0)))
        q += neg ? -1 : 1;
    return q;
}
}  // namespace

Exact Exact::fromDouble(double d)
{
    return Exact{static_cast<__int128>(std::llround(d * static_cast<double>(kScale)))};
}

Currency Currency::fromDouble(double d)
{
    // NaN and infinity become 0, since they have no integer value to cast to.
    if (!std::isfinite(d))
        return {};
    const double scaled = d * kScale;
    // 0.03125 scales to exactly 312.5 and gives 312; 0.09375 scales to 937.5 and gives 938.
    double r = std::nearbyint(scaled);  // default mode: halves to even
    // Scaled values that are not exactly half (floating-point noise) round to nearest.
    if (std::fabs(scaled - std::trunc(scaled)) != 0.5)
        r = std::round(scaled);
    return fromRaw(static_cast<std::int64_t>(r));
}

Currency Currency::fromVariant(const QVariant& v, bool* wasNull)
{
    const bool isNull = !v.isValid() || v.isNull();
    // Lets a caller tell Null from a stored 0.
    if (wasNull)
        *wasNull = isNull;
    if (isNull)
        return {};
    if (v.canConvert<Currency>() && v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    if (v.typeId() == QMetaType::QString) {
        Currency c;
        parse(v.toString(), &c);
        return c;
    }
    // Integers bypass double, which is exact only up to 2^53.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return fromLong(v.toLongLong());
    return fromDouble(v.toDouble());
}

bool Currency::parse(const QString& text, Currency* out)
{
    return vk::sys::ParseNumber(text, out);
}

Currency Currency::mul(Currency o) const
{
    return toCurrency(*this * o);
}

Exact Currency::mulRate(double rate) const
{
    // Rates come as doubles such as 0.08; take them to four decimals first.
    const Currency r = fromDouble(rate);
    return *this * r;
}

Currency toCurrency(const Exact& e)
{
    return Currency::fromRaw(static_cast<std::int64_t>(divRoundEven(e.units, 10000)));
}

QString Currency::toPlain() const
{
    const std::int64_t a = raw_ < 0 ? -raw_ : raw_;
    QString s = QString::number(a / kScale);
    std::int64_t frac = a % kScale;
    if (frac != 0) {
        // The padding keeps leading zeros: raw 10050 leaves 50, which becomes "0050" and prints as
        // "1.005".
        QString f = QString::number(frac).rightJustified(4, '0');
        while (f.endsWith('0'))
            f.chop(1);
        s += '.' + f;
    }
    return raw_ < 0 ? '-' + s : s;
}

}  // namespace vk
