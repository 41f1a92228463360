/*
 * Builds and runs the SQL that the stores share: reading or writing a first row, finding the next
 * code, copying rows between database files, and converting optional members to and from column
 * values. Values are bound, while table names, fields and conditions become part of the statement
 * text. Functions that look for a row report failure separately from finding none. copyFromData
 * attaches the source file under one fixed alias, which dataTable puts into the selects given to
 * it. The copy marks live in a temporary table of the receiving connection and tell which stamp a
 * copied table was made from.
 */
#include "store/StoreSql.h"

#include "platform/db/Recordset.h"

namespace store::detail {

// The table name goes in unquoted, unlike in most functions here, and the condition must contain
// exactly one placeholder, for key. Ordering by rowid makes "first" mean the table's own order.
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

// Looks for the row with both the name and the own code, then for the first row of the name. No
// match is no failure: the result is true with code and rowid both 0.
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
    // Reached without an own code, or when the row of that code has another name; the name then
    // decides alone.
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

// One above the highest code, so gaps are not filled: 1, 2 and 7 give 8. Nothing is reserved, so a
// caller that goes on to insert does both in one transaction. The code is also set when the read
// fails, so the result has to be checked first.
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

// The name resolves only while copyFromData has the file attached, so it belongs in the select
// passed to that function.
QString dataTable(const QString& table)
{
    return vk::quoteId(kDataAlias) + QLatin1Char('.') + vk::quoteId(table);
}

// The select's columns are paired with fields by position. With replace false the rows are added
// to those already there.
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
        // The inner block ends the transaction before the detach below, because SQLite does not
        // detach a database that a transaction is still using.
        vk::Transaction tx(into);
        // Delete and insert share the transaction, so a failed insert also brings the old rows
        // back.
        ok = tx.ok() && (!replace || into.exec(QStringLiteral("delete from ") + vk::quoteId(table))) &&
             into.exec(QStringLiteral("insert into %1 (%2) ").arg(vk::quoteId(table), names.join(QStringLiteral(", "))) +
                           select,
                       params);
        // Taken right after the insert, before another statement can change the count; it is
        // passed on only if the commit succeeds as well.
        n = into.rowsAffected();
        ok = ok && tx.commit();
    }
    // The reason of a failed copy stays unless the detach fails too.
    const QString reason = into.lastError();
    // A failed detach after a committed copy does not make the result false, since the rows are in
    // place.
    if (!into.detach(kDataAlias) && !ok)
        into.setError(reason);
    if (ok && copied)
        *copied = n;
    return ok;
}

namespace {

const QString kCopyMarks = QStringLiteral("vk_copy_marks");

// The table of the marks, made when missing (in the temporary schema: no
// lock on the connection's file is asked for).
bool haveCopyMarks(vk::Database& into)
{
    return into.exec(QStringLiteral("create temp table if not exists %1 (tbl text primary key, stamp integer not null)")
                         .arg(vk::quoteId(kCopyMarks)));
}

}  // namespace

// A failed read gives nullopt just like a missing mark; the caller then copies once more than
// needed rather than keeping an outdated table.
std::optional<qint64> copyMark(vk::Database& into, const QString& table)
{
    if (!haveCopyMarks(into))
        return std::nullopt;
    bool ok = false;
    const QVariant v = vk::Statement(into, QStringLiteral("select stamp from temp.%1 where tbl = ?").arg(vk::quoteId(kCopyMarks)))
                           .scalar({table}, &ok);
    if (!ok || vk::isNullValue(v))
        return std::nullopt;
    return v.toLongLong();
}

bool setCopyMark(vk::Database& into, const QString& table, std::optional<qint64> stamp)
{
    if (!haveCopyMarks(into))
        return false;
    const QString marks = vk::quoteId(kCopyMarks);
    if (!stamp)
        return vk::Statement(into, QStringLiteral("delete from temp.%1 where tbl = ?").arg(marks)).exec({table});
    // The replacement relies on tbl being the primary key: a table has one mark at most, and a new
    // one takes the place of the old.
    return vk::Statement(into, QStringLiteral("insert or replace into temp.%1 (tbl, stamp) values (?, ?)").arg(marks))
        .exec({table, *stamp});
}

// The parts are joined with a bare "or", so the caller must put parentheses around the result
// before adding further conditions.
QString readingCondition(const QString& field, const QStringList& prefixes, QVariantList& params)
{
    const QString f = vk::quoteId(field);
    if (prefixes.isEmpty())
        return QStringLiteral("%1 is null or %1 = ''").arg(f);
    QStringList any;
    for (const QString& p : prefixes) {
        // Compared character by character: no wildcard, no letter case folding.
        any << QStringLiteral("substr(%1, 1, length(?)) = ?").arg(f);
        // Each prefix is bound twice, once for its length and once for the comparison. For "かわ"
        // the first two characters of the reading are compared with "かわ". A Null reading matches
        // no prefix.
        params << p << p;
    }
    return any.join(QStringLiteral(" or "));
}

QVariant NamedRow::value(const QString& field) const
{
    // Field names match without letter case, as the table's do.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return values.value(i);
    // An unknown field gives an invalid QVariant and no error.
    return {};
}

std::optional<NamedRow> firstNamedRow(vk::Database& db, const QString& table, const QString& condition,
                                      const QVariantList& params, bool* ok)
{
    NamedRow row;
    bool good = false;
    // The column names come from the same query as the values, so both lists run in step and
    // NamedRow::value can look one up by the other.
    const auto rows = db.rows(QStringLiteral("select * from %1%2 order by rowid limit 1")
                                  .arg(vk::quoteId(table),
                                       condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition),
                              params, &good, &row.columns);
    setOk(ok, good);
    if (!good || rows.isEmpty())
        return std::nullopt;
    row.values = rows.first();
    return row;
}

// Updates the first row that meets the condition, or inserts one when there is none. Columns and
// values must be equal in number and order. The condition is not applied to an inserted row, which
// meets it only if the values do.
bool writeFirstRow(vk::Database& db, const QString& table, const QString& condition, const QVariantList& params,
                   const QStringList& columns, const QVariantList& values)
{
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
    return inTransaction(db, [&] {
        bool ok = false;
        const QVariant rowid = vk::Statement(db, QStringLiteral("select rowid from %1%2 order by rowid limit 1")
                                                     .arg(vk::quoteId(table), where))
                                   .scalar(params, &ok);
        if (!ok)
            return false;
        // A row is there and no column is to be written; an update with an empty set clause would
        // not be valid SQL.
        if (columns.isEmpty() && rowid.isValid())
            return true;
        QStringList quoted;
        for (const QString& c : columns)
            quoted << vk::quoteId(c);
        // The join puts " = ?, " between the names and the statement adds the last " = ?": for
        // columns a and b this gives set "a" = ?, "b" = ?. The rowid is bound last.
        if (rowid.isValid())
            return vk::Statement(db, QStringLiteral("update %1 set %2 = ? where rowid = ?")
                                         .arg(vk::quoteId(table), quoted.join(QStringLiteral(" = ?, "))))
                .exec(values + QVariantList{rowid});
        // An insert with an empty column list is not valid in SQLite, so a row of defaults needs
        // this form.
        if (columns.isEmpty())
            return db.exec(QStringLiteral("insert into %1 default values").arg(vk::quoteId(table)));
        return vk::Statement(db, QStringLiteral("insert into %1 (%2) values (%3)")
                                     .arg(vk::quoteId(table), quoted.join(QStringLiteral(", ")),
                                          QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))))
            .exec(values);
    });
}

bool replaceAllRows(vk::Database& db, const QString& table, const QStringList& columns, const QVariantList& values)
{
    // After the delete writeFirstRow finds no row and takes its insert path, leaving exactly one
    // row. The outer transaction restores the old rows if that insert fails.
    return inTransaction(db, [&] {
        return db.exec(QStringLiteral("delete from %1").arg(vk::quoteId(table))) &&
               writeFirstRow(db, table, QString(), {}, columns, values);
    });
}

// The overloads let the type of the member choose the conversion; those of boundValue below are
// the way back to the database.
void loadValue(std::optional<QString>& m, const QVariant& v)
{
    m = textOf(v);
}

void loadValue(std::optional<double>& m, const QVariant& v)
{
    m = vk::isNullValue(v) ? std::nullopt : std::optional<double>(vk::nzDouble(v));
}

void loadValue(std::optional<qint64>& m, const QVariant& v)
{
    m = wholeOf(v);
}

void loadValue(std::optional<bool>& m, const QVariant& v)
{
    m = flagOf(v);
}

void loadValue(std::optional<QDateTime>& m, const QVariant& v)
{
    const QDateTime d = dateTimeOf(v);
    // An unreadable date becomes nullopt, so a member filled here never holds an invalid date.
    m = d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
}

QVariant boundValue(const std::optional<QString>& m)
{
    return bindText(m);
}

QVariant boundValue(const std::optional<double>& m)
{
    // An empty member becomes an invalid QVariant, which stands for Null, so missing and 0 stay
    // distinct.
    return m ? QVariant(*m) : QVariant();
}

QVariant boundValue(const std::optional<qint64>& m)
{
    return m ? QVariant(*m) : QVariant();
}

QVariant boundValue(const std::optional<bool>& m)
{
    // Flags are written as the numbers 1 and 0.
    return m ? QVariant(*m ? 1 : 0) : QVariant();
}

QVariant boundValue(const std::optional<QDateTime>& m)
{
    // The text keeps whole seconds: 12:30:15.900 is stored as 12:30:15. An invalid date is written
    // as Null, like a missing one.
    return m && m->isValid() ? QVariant(m->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
}

}  // namespace store::detail
