#include "platform/sys/Currency.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace vk {

namespace {
// Divides with rounding of halves to even.
__int128 divRoundEven(__int128 n, __int128 d)
{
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
    if (!std::isfinite(d))
        return {};
    const double scaled = d * kScale;
    double r = std::nearbyint(scaled);  // default mode: halves to even
    // Scaled values that are not exactly half (floating-point noise) round to nearest.
    if (std::fabs(scaled - std::trunc(scaled)) != 0.5)
        r = std::round(scaled);
    return fromRaw(static_cast<std::int64_t>(r));
}

Currency Currency::fromVariant(const QVariant& v, bool* wasNull)
{
    const bool isNull = !v.isValid() || v.isNull();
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
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return fromLong(v.toLongLong());
    return fromDouble(v.toDouble());
}

bool Currency::parse(const QString& text, Currency* out)
{
    QString t = text.trimmed();
    t.remove(',');
    t.remove(QChar(0xFFE5));  // full-width yen
    t.remove(QChar(0x00A5));
    t.remove('\\');
    t = t.trimmed();
    if (t.isEmpty())
        return false;
    bool neg = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        neg = t.startsWith('-');
        t = t.mid(1);
    }
    const int dot = t.indexOf('.');
    QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    for (QChar c : whole + frac)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    if (whole.size() > 14)
        return false;
    std::int64_t w = whole.isEmpty() ? 0 : whole.toLongLong();
    // Round the fraction to four places, halves to even.
    QString f4 = (frac + "0000").left(4);
    std::int64_t raw = w * kScale + f4.toLongLong();
    if (frac.size() > 4) {
        const QString rest = frac.mid(4);
        const int first = rest.at(0).digitValue();
        const bool moreThanHalf = first > 5 || (first == 5 && rest.mid(1).contains(QRegularExpression("[1-9]")));
        if (moreThanHalf || (first == 5 && !moreThanHalf && (raw % 2 != 0)))
            raw += 1;
    }
    if (out)
        *out = fromRaw(neg ? -raw : raw);
    return true;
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

QString Currency::toString(int decimals, bool thousands) const
{
    // Round to the decimals shown, halves away from zero (as display formats do).
    const std::int64_t div = [decimals] {
        std::int64_t d = 1;
        for (int i = decimals; i < 4; ++i)
            d *= 10;
        return d;
    }();
    std::int64_t v = raw_;
    const bool neg = v < 0;
    std::int64_t a = neg ? -v : v;
    a = (a + div / 2) / div;  // in units of 10^-decimals
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const std::int64_t whole = a / unit;
    const std::int64_t frac = a % unit;
    QString w = QString::number(whole);
    if (thousands)
        for (int i = w.size() - 3; i > 0; i -= 3)
            w.insert(i, ',');
    QString s = (neg && a != 0 ? "-" : "") + w;
    if (decimals > 0)
        s += '.' + QString::number(frac).rightJustified(decimals, '0');
    return s;
}

QString Currency::toPlain() const
{
    QString s = toString(4, false);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s;
}

}  // namespace vk
