#include "store/Values.h"

#include "platform/db/Recordset.h"

namespace store {

Text textOf(const QVariant& v)
{
    if (vk::isNullValue(v))
        return std::nullopt;
    QString t = v.toString();
    if (t.isNull())
        t = QLatin1String("");
    return t;
}

Money moneyOf(const QVariant& v)
{
    if (vk::isNullValue(v))
        return std::nullopt;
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

QString trimBlanks(const QString& t)
{
    qsizetype b = 0, e = t.size();
    while (b < e && t.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && t.at(e - 1) == QLatin1Char(' '))
        --e;
    return t.mid(b, e - b);
}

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
