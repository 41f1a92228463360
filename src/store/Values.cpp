/*
 * Turns database variants into the stores' optional values and back, and holds small rules on
 * them: gross profit, blank trimming and search patterns. The readers that answer an optional test
 * for Null first, which keeps Null apart from an empty text or a zero. The bind functions make the
 * return trip, where nullopt becomes an invalid QVariant.
 */
#include "store/Values.h"

#include "platform/db/Recordset.h"

namespace store {

Text textOf(const QVariant& v)
{
    if (vk::isNullValue(v))
        return std::nullopt;
    // A value that is not Null can still convert to a null QString; it becomes an empty one, so
    // that nullopt alone stands for Null.
    QString t = v.toString();
    if (t.isNull())
        t = QLatin1String("");
    return t;
}

Money moneyOf(const QVariant& v)
{
    if (vk::isNullValue(v))
        return std::nullopt;
    // The stored forms first: a REAL or an INTEGER field.
    if (v.typeId() == QMetaType::Double)
        return vk::Currency::fromDouble(v.toDouble());
    if (v.typeId() == QMetaType::LongLong)
        return vk::Currency::fromLong(v.toLongLong());
    return vk::Currency::fromVariant(v);
}

std::optional<qint64> wholeOf(const QVariant& v)
{
    if (vk::isNullValue(v))
        return std::nullopt;
    return vk::nzLong(v);
}

std::optional<bool> flagOf(const QVariant& v)
{
    if (vk::isNullValue(v))
        return std::nullopt;
    return vk::isTrue(v);
}

QDateTime dateTimeOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        const auto at = [&](int i, int n) {
            int x = 0;
            for (int k = i; k < i + n; ++k) {
                const char16_t c = t.at(k).unicode();
                if (c < '0' || c > '9')
                    return -1;
                x = x * 10 + (c - '0');
            }
            return x;
        };
        // The length is tested first, which keeps the fixed positions below within the text.
        if (t.size() == 19 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-') &&
            t.at(10) == QLatin1Char(' ') && t.at(13) == QLatin1Char(':') && t.at(16) == QLatin1Char(':')) {
            const QDate d(at(0, 4), at(5, 2), at(8, 2));
            const QTime tm(at(11, 2), at(14, 2), at(17, 2));
            // A day or time out of range, as in "2024-02-30 10:00:00", is left to the general
            // parser below.
            if (d.isValid() && tm.isValid())
                return QDateTime(d, tm);
        }
    }
    return vk::toDateTime(v);
}

QVariant bindText(const QString& t)
{
    // A null QString would bind as Null.
    return t.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(t);
}

QVariant bindText(const Text& t)
{
    return t ? bindText(*t) : QVariant();
}

QVariant bindMoney(const Money& m)
{
    return m ? QVariant(m->toDouble()) : QVariant();
}

vk::Currency grossProfit(const Money& amount, const Money& quantity, const Money& cost)
{
    // Without this, a missing cost would show the whole amount as profit. With amount 1000,
    // quantity 3 and cost 250.5 the result is 1000 − 751.5 = 248.5.
    if (!cost || cost->isZero())
        return {};
    return amount.value_or(vk::Currency()) - vk::toCurrency(quantity.value_or(vk::Currency()) * *cost);
}

QString trimBlanks(const QString& t)
{
    qsizetype b = 0, e = t.size();
    while (b < e && t.at(b) == QLatin1Char(' '))
        ++b;
    // Stopping at b matters for a text of blanks alone: b has reached the end, and the result is
    // empty.
    while (e > b && t.at(e - 1) == QLatin1Char(' '))
        --e;
    return t.mid(b, e - b);
}

// Example: "a#[!b]" with Match::Prefix becomes "a[0-9][^b]*".
QString globPattern(const QString& likePattern, Match match)
{
    QString out;
    if (match == Match::Contains)
        out += QLatin1Char('*');
    for (qsizetype i = 0; i < likePattern.size(); ++i) {
        const QChar c = likePattern.at(i);
        if (c == QLatin1Char('#')) {
            out += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = likePattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                out += QStringLiteral("[[]");  // an unclosed bracket stands for itself
                continue;
            }
            QString cls = likePattern.mid(i + 1, close - i - 1);
            if (cls.startsWith(QLatin1Char('!')))
                cls[0] = QLatin1Char('^');
            out += QLatin1Char('[') + cls + QLatin1Char(']');
            // Skips past the closing bracket, which the next branch would otherwise write out as a
            // literal.
            i = close;
        } else if (c == QLatin1Char(']')) {
            out += QStringLiteral("[]]");
        } else {
            out += c;  // * and ? mean the same in both
        }
    }
    if (match != Match::Exact)
        out += QLatin1Char('*');
    return out;
}

}  // namespace store
