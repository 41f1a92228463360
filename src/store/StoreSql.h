#pragma once
// Inner helpers of the stores.
#include "platform/db/Database.h"
#include "store/Values.h"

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

// A row with its column names, as "select *" gives it: a field is found by
// its name whatever the table holds beside it; a field the table lacks
// reads as Null.
struct NamedRow {
    QStringList columns;
    vk::Row values;
    QVariant value(const QString& field) const;
};

// The first row (by rowid) of table where condition holds for params, every
// row qualifying when condition is empty; nullopt when there is none, or
// when the query failed (ok false then).
std::optional<NamedRow> firstNamedRow(vk::Database& db, const QString& table, const QString& condition,
                                      const QVariantList& params, bool* ok);

// Writes values into the named columns of the first row (by rowid) of table
// where condition holds for params (every row when condition is empty), or
// adds a row holding only those columns when no row qualifies. Other
// columns of the row stay as they are. One transaction.
bool writeFirstRow(vk::Database& db, const QString& table, const QString& condition, const QVariantList& params,
                   const QStringList& columns, const QVariantList& values);

// Replaces every row of table by one row holding only these columns (the
// others Null), in one transaction: the table never holds no row or two.
bool replaceAllRows(vk::Database& db, const QString& table, const QStringList& columns, const QVariantList& values);

// The fields of the records read whole from their table (the company
// settings, the layout rows): Null reads as nullopt. A whole number stored
// with a fraction is rounded to the nearest (a half away from zero), as a
// number box shows it; a text that is no number reads as 0.
void loadValue(std::optional<QString>& m, const QVariant& v);
void loadValue(std::optional<double>& m, const QVariant& v);
void loadValue(std::optional<qint64>& m, const QVariant& v);
void loadValue(std::optional<bool>& m, const QVariant& v);
void loadValue(std::optional<QDateTime>& m, const QVariant& v);  // a text that is no date: nullopt
// Their bound forms: nullopt binds Null, a flag 1 or 0, a date and time the
// text "yyyy-MM-dd HH:mm:ss", a text as text (an empty one never as Null).
QVariant boundValue(const std::optional<QString>& m);
QVariant boundValue(const std::optional<double>& m);
QVariant boundValue(const std::optional<qint64>& m);
QVariant boundValue(const std::optional<bool>& m);
QVariant boundValue(const std::optional<QDateTime>& m);

// The column names and bound values of the given fields of a record: the
// record's store declares columnOf(Field) and boundOf(record, Field) beside
// its field type.
template <class Record, class Field>
void columnsAndValues(const Record& r, const QList<Field>& fields, QStringList* columns, QVariantList* values)
{
    for (Field f : fields) {
        *columns << columnOf(f);
        *values << boundOf(r, f);
    }
}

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

// The mark a connection keeps of a copy held in one of its tables: the
// stamp of the source as it stood when the table was copied from it (a
// store's change stamp), kept in the connection's temporary schema, so that
// it goes with the connection. nullopt when none is kept or it cannot be
// read.
std::optional<qint64> copyMark(vk::Database& into, const QString& table);
// Keeps the stamp of the table's copy; nullopt forgets it. False when it
// cannot be written.
bool setCopyMark(vk::Database& into, const QString& table, std::optional<qint64> stamp);

inline void setOk(bool* ok, bool v)
{
    if (ok)
        *ok = v;
}

}  // namespace store::detail
