#include "store/StoreSql.h"

#include "platform/db/Recordset.h"

namespace store::detail {

std::optional<vk::Row> firstRow(vk::Database& db, const QString& fields, const QString& table,
                                const QString& condition, const QVariant& key, bool* ok)
{
    bool good = false;
    const auto rows =
        vk::Statement(db, QStringLiteral("select %1 from %2 where %3 order by rowid limit 1").arg(fields, table, condition))
            .rows({key}, &good);
    setOk(ok, good);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool matchByName(vk::Database& db, const QString& table, const QString& nameField, const QString& name,
                 qint64 ownCode, qint64* code, qint64* rowid)
{
    *code = 0;
    *rowid = 0;
    bool ok = true;
    QVector<vk::Row> rows;
    if (ownCode != 0) {
        rows = vk::Statement(db, QStringLiteral("select code, rowid from %1 where %2 = ? and code = ? "
                                                "order by rowid limit 1")
                                     .arg(vk::quoteId(table), vk::quoteId(nameField)))
                   .rows({name, ownCode}, &ok);
        if (!ok)
            return false;
    }
    if (rows.isEmpty()) {
        rows = vk::Statement(db, QStringLiteral("select code, rowid from %1 where %2 = ? order by rowid limit 1")
                                     .arg(vk::quoteId(table), vk::quoteId(nameField)))
                   .rows({name}, &ok);
        if (!ok)
            return false;
    }
    if (!rows.isEmpty()) {
        *code = vk::nzLong(rows.first().value(0));
        *rowid = vk::nzLong(rows.first().value(1));
    }
    return true;
}

bool nextCodeOf(vk::Database& db, const QString& table, qint64* code)
{
    bool ok = false;
    const QVariant top = vk::Statement(db, QStringLiteral("select max(code) from %1").arg(vk::quoteId(table)))
                             .scalar({}, &ok);
    *code = vk::nzLong(top) + 1;
    return ok;
}

namespace {
const QString kDataAlias = QStringLiteral("vk_data");
}

QString dataTable(const QString& table)
{
    return vk::quoteId(kDataAlias) + QLatin1Char('.') + vk::quoteId(table);
}

bool copyFromData(vk::Database& into, const QString& dataFile, const QString& table, const QStringList& fields,
                  const QString& select, const QVariantList& params, bool replace, int* copied)
{
    if (copied)
        *copied = 0;
    if (!into.attach(dataFile, kDataAlias, true))
        return false;
    QStringList names;
    for (const QString& f : fields)
        names << vk::quoteId(f);
    bool ok = false;
    int n = 0;
    {
        vk::Transaction tx(into);
        ok = tx.ok() && (!replace || into.exec(QStringLiteral("delete from ") + vk::quoteId(table))) &&
             into.exec(QStringLiteral("insert into %1 (%2) ").arg(vk::quoteId(table), names.join(QStringLiteral(", "))) +
                           select,
                       params);
        n = into.rowsAffected();
        ok = ok && tx.commit();
    }
    // The reason of a failed copy stays unless the detach fails too.
    const QString reason = into.lastError();
    if (!into.detach(kDataAlias) && !ok)
        into.setError(reason);
    if (ok && copied)
        *copied = n;
    return ok;
}

QString readingCondition(const QString& field, const QStringList& prefixes, QVariantList& params)
{
    const QString f = vk::quoteId(field);
    if (prefixes.isEmpty())
        return QStringLiteral("%1 is null or %1 = ''").arg(f);
    QStringList any;
    for (const QString& p : prefixes) {
        // Compared character by character: no wildcard, no letter case folding.
        any << QStringLiteral("substr(%1, 1, length(?)) = ?").arg(f);
        params << p << p;
    }
    return any.join(QStringLiteral(" or "));
}

}  // namespace store::detail
