#pragma once
// Inner helpers of the stores.
#include "platform/db/Database.h"

#include <optional>
#include <type_traits>

namespace store::detail {

// Each row made into a value by f, in the rows' order.
template <class F>
auto mapRows(const QVector<vk::Row>& rows, F&& f)
{
    QVector<std::decay_t<std::invoke_result_t<F&, const vk::Row&>>> out;
    out.reserve(rows.size());
    for (const vk::Row& r : rows)
        out.push_back(f(r));
    return out;
}

// The fields of the first row of table, in table order, where condition
// (with one parameter) holds for key; nullopt when none does or the query
// failed (ok false then).
std::optional<vk::Row> firstRow(vk::Database& db, const QString& fields, const QString& table,
                                const QString& condition, const QVariant& key, bool* ok);

// Runs f inside one transaction (a savepoint within the caller's): committed
// when f answers true, rolled back otherwise (the failure's reason kept).
template <class F>
bool inTransaction(vk::Database& db, F&& f)
{
    vk::Transaction tx(db);
    return tx.ok() && f() && tx.commit();
}

// The row of a master matched by name: the row of ownCode when it bears that
// name, otherwise the first row of that name in table order. Its code and
// rowid (both 0 when none matched); false when a query failed.
bool matchByName(vk::Database& db, const QString& table, const QString& nameField, const QString& name,
                 qint64 ownCode, qint64* code, qint64* rowid);

// The highest code of a master plus 1 (1 when it is empty).
bool nextCodeOf(vk::Database& db, const QString& table, qint64* code);

// The condition of a search by reading: the field begins with one of the
// prefixes, taken as they stand (no character of theirs is a wildcard); with
// no prefix, the field holds no reading (Null or empty). The prefixes are
// appended to params.
QString readingCondition(const QString& field, const QStringList& prefixes, QVariantList& params);

// A table of the data file as copyFromData's select names it: under the
// alias the data file is attached with.
QString dataTable(const QString& table);

// Appends to `table` of the connection `into` (a work table of a screen or
// of a lookup) the rows of `select`, inside SQLite in one INSERT … SELECT:
// the data file dataFile is attached to `into` for the time of the copy,
// read only, and select names its tables by dataTable(). The values go as
// stored into `fields`, in the order of the select list, the rows in the
// select's order. With `replace` the table's old rows go in the same
// transaction. False when the file cannot be attached or the copy fails:
// the table is then as it was, and into's lastError() says why. `into`
// must have no transaction open (a file cannot be attached inside one).
// *copied receives the number of rows appended.
bool copyFromData(vk::Database& into, const QString& dataFile, const QString& table, const QStringList& fields,
                  const QString& select, const QVariantList& params, bool replace, int* copied = nullptr);

inline void setOk(bool* ok, bool v)
{
    if (ok)
        *ok = v;
}

}  // namespace store::detail
