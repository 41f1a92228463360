/*
 * Keeps number counters in columns of the settings row. A raise first reads the stored state and
 * writes only if that state calls for it, so a true result means no failure, not that something
 * changed. Column names cannot be bound as parameters, so they are quoted into the statement text
 * while the numbers are bound.
 */
#include "store/Counters.h"

#include "platform/db/Recordset.h"

namespace store {

namespace {

QString fieldOf(Counter c)
{
    return c == Counter::EstimateNumber ? QStringLiteral("見積書番号max") : QStringLiteral("顧客番号MAX");
}

}  // namespace

std::optional<CounterValue> readCounter(vk::Database& db, Counter c)
{
    bool ok = false;
    const auto rows = vk::Statement(db, QStringLiteral("select %1 from 自社情報 order by rowid limit 1")
                                            .arg(vk::quoteId(fieldOf(c))))
                          .rows({}, &ok);
    if (!ok)
        return std::nullopt;
    CounterValue v;
    v.hasRow = !rows.isEmpty();
    if (v.hasRow) {
        const QVariant stored = rows.first().value(0);
        // A text of blanks counts as never set, so raiseCounter applies its minimum of 1 to it.
        if (!vk::isNullValue(stored) && !stored.toString().trimmed().isEmpty())
            v.value = vk::nzLong(stored);
    }
    return v;
}

bool raiseCounter(vk::Database& db, Counter c, qint64 n)
{
    const auto stored = readCounter(db, c);
    if (!stored)
        return false;
    const QString field = vk::quoteId(fieldOf(c));
    if (!stored->hasRow) {
        if (c != Counter::EstimateNumber)
            return true;
        return vk::Statement(db, QStringLiteral("insert into 自社情報 (%1) values (?)").arg(field))
            .exec({std::max<qint64>(n, 1)});
    }
    // Unset with n = 0 gives 1; stored 7 with n = 9 gives 9; stored 7 with n = 5 writes nothing.
    qint64 next = 0;
    if (!stored->value)
        next = std::max<qint64>(n, 1);
    else if (*stored->value < n)
        next = n;
    else
        return true;
    // Picks the row by the same rule as readCounter, so the value compared is the one overwritten.
    return vk::Statement(db, QStringLiteral("update 自社情報 set %1 = ? where rowid = "
                                            "(select rowid from 自社情報 order by rowid limit 1)")
                                 .arg(field))
        .exec({next});
}

bool clearCounter(vk::Database& db, Counter c)
{
    // Has no where clause, so it clears the column in any further rows too.
    return vk::Statement(db, QStringLiteral("update 自社情報 set %1 = null").arg(vk::quoteId(fieldOf(c)))).exec();
}

}  // namespace store
