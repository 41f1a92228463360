/*
 * Turns customer rows into structs and back, and builds the SQL for lists, searches, copies and
 * deletions. Each select text is built together with its parameter list, and the in-memory and
 * copying variants share those builders, so both find the same customers in the same order. Copies
 * run on the target connection with the data file attached, which is why they name the table
 * through dataTable. Writes of several statements run in one transaction, and results for the
 * caller are held in local variables until its outcome is known.
 */
#include "store/CustomerStore.h"

#include "platform/db/Recordset.h"
#include "store/Counters.h"
#include "store/EstimateStore.h"
#include "store/StoreSql.h"

namespace store {

using detail::inTransaction;
using detail::setOk;

namespace {

// The order is binding: customerOf reads these 14 columns by position, and replace() binds its
// values in the same order. A column added or moved here must change in both places, along with
// the placeholders there.
const QString kFields = QStringLiteral(
    "code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称, 税区分, 税端数, 備考, クイック読込");

Customer customerOf(const vk::Row& r)
{
    Customer c;
    c.code = vk::nzLong(r.value(0));
    c.顧客名 = textOf(r.value(1));
    c.ふりがな = textOf(r.value(2));
    c.郵便番号 = textOf(r.value(3));
    c.住所1 = textOf(r.value(4));
    c.住所2 = textOf(r.value(5));
    c.電話番号 = textOf(r.value(6));
    c.FAX = textOf(r.value(7));
    c.顧客区分 = textOf(r.value(8));
    c.敬称 = textOf(r.value(9));
    c.税区分 = textOf(r.value(10));
    c.税端数 = textOf(r.value(11));
    c.備考 = textOf(r.value(12));
    c.クイック読込 = flagOf(r.value(13));
    return c;
}

QVector<Customer> customersOf(const QVector<vk::Row>& rows)
{
    return detail::mapRows(rows, customerOf);
}

// Stores 1, 0 or Null, so a flag never set stays distinct from one set to false.
QVariant bindFlag(const std::optional<bool>& f)
{
    return f ? QVariant(*f ? 1 : 0) : QVariant();
}

}  // namespace

// The condition must hold exactly one placeholder, which takes the key. An empty result means
// either no such row or a failed read; only ok tells them apart.
std::optional<Customer> CustomerStore::first(const QString& condition, const QVariant& key, bool* ok)
{
    if (const auto row = detail::firstRow(db_, kFields, QStringLiteral("顧客マスタ"), condition, key, ok))
        return customerOf(*row);
    return std::nullopt;
}

std::optional<Customer> CustomerStore::find(qint64 code, bool* ok)
{
    return first(QStringLiteral("code = ?"), code, ok);
}

std::optional<Customer> CustomerStore::findByName(const QString& name, bool* ok)
{
    return first(QStringLiteral("顧客名 = ?"), name, ok);
}

QVector<qint64> CustomerStore::codesByName(const QString& name, bool* ok)
{
    QVector<qint64> codes;
    // The statement names no collation, so equality follows the one the 顧客名 column declares. A
    // failed read gives an empty list, as an unknown name does, so ok has to be checked.
    for (const vk::Row& r :
         vk::Statement(db_, QStringLiteral("select code from 顧客マスタ where 顧客名 = ? order by code")).rows({name}, ok))
        codes << vk::nzLong(r.value(0));
    return codes;
}

QString CustomerStore::listSql(const QString& fields, const QString& from, const QString& classFilter, Order order,
                               QVariantList& params)
{
    // Fields and table name go into the text as they are and must come from code, not from user
    // input; the class is bound.
    QString sql = QStringLiteral("select %1 from %2").arg(fields, from);
    if (!classFilter.isEmpty()) {
        sql += QStringLiteral(" where 顧客区分 = ?");
        params << classFilter;
    }
    // Names and readings can repeat, so rowid settles ties: two customers of one name in rows 3
    // and 8 are listed in that order.
    switch (order) {
    case Order::Code: sql += QStringLiteral(" order by code"); break;
    case Order::CodeDescending: sql += QStringLiteral(" order by code desc"); break;
    case Order::Name: sql += QStringLiteral(" order by 顧客名, rowid"); break;
    case Order::Kana: sql += QStringLiteral(" order by ふりがな, rowid"); break;
    }
    return sql;
}

QVector<Customer> CustomerStore::list(const QString& classFilter, Order order, bool* ok)
{
    QVariantList params;
    const QString sql = listSql(kFields, QStringLiteral("顧客マスタ"), classFilter, order, params);
    return customersOf(db_.rows(sql, params, ok));
}

bool CustomerStore::copyList(const QString& classFilter, Order order, vk::Database& into, const QString& table,
                             int* copied)
{
    // This one list serves as select list and as target columns, so values cannot slip into a
    // neighbouring field. It has no tax, 備考 or クイック読込 columns, unlike kFields.
    const QStringList fields = {QStringLiteral("code"),     QStringLiteral("顧客名"),   QStringLiteral("ふりがな"),
                                QStringLiteral("郵便番号"), QStringLiteral("住所1"),    QStringLiteral("住所2"),
                                QStringLiteral("電話番号"), QStringLiteral("FAX"),      QStringLiteral("顧客区分"),
                                QStringLiteral("敬称")};
    QVariantList params;
    const QString sql = listSql(fields.join(QStringLiteral(", ")), detail::dataTable(QStringLiteral("顧客マスタ")),
                                classFilter, order, params);
    // The true makes the copy replace the table's rows, where copyWhere appends.
    return detail::copyFromData(into, db_.path(), table, fields, sql, params, true, copied);
}

qint64 CustomerStore::count(const QString& classFilter, bool* ok)
{
    // The statement without a class has no placeholder, so it must get an empty parameter list.
    const QVariant n = classFilter.isEmpty()
                           ? vk::Statement(db_, QStringLiteral("select count(*) from 顧客マスタ")).scalar({}, ok)
                           : vk::Statement(db_, QStringLiteral("select count(*) from 顧客マスタ where 顧客区分 = ?"))
                                 .scalar({classFilter}, ok);
    // The number alone does not tell an empty master from a failed read; ok does.
    return vk::nzLong(n);
}

QStringList CustomerStore::names(bool quickOnly, bool* ok)
{
    // The Null test stands in both variants, so the quick condition can simply follow it with
    // "and".
    const auto rows = db_.rows(QStringLiteral("select 顧客名 from 顧客マスタ where 顧客名 is not null") +
                                   (quickOnly ? QStringLiteral(" and ") + vk::trueCondition(QStringLiteral("クイック読込")) : QString()) +
                                   QStringLiteral(" order by ふりがな, rowid"),
                               {}, ok);
    QStringList names;
    names.reserve(rows.size());
    for (const vk::Row& r : rows)
        names << r.value(0).toString();
    return names;
}

QString CustomerStore::searchCondition(const Search& s, QVariantList& params)
{
    QStringList where;
    // Adds a condition and its value together, which keeps the placeholders and params in step. A
    // phone "03" and a name "山" give two conditions joined by "and", with the phone's pattern
    // bound first. SQLite's glob heeds letter case, hence lower() on both sides. A customer whose
    // field is Null fails any filter on that field.
    const auto contains = [&](const char* field, const QString& text) {
        if (text.isEmpty())
            return;
        where << QStringLiteral("lower(%1) glob lower(?)").arg(vk::quoteId(QString::fromUtf8(field)));
        params << globPattern(text, Match::Contains);
    };
    // In the order the lookup dialog names its boxes.
    contains("ふりがな", s.kana);
    contains("電話番号", s.phone);
    contains("顧客名", s.name);
    contains("住所1", s.address);
    return where.join(QStringLiteral(" and "));
}

QString CustomerStore::kanaCondition(const QStringList& prefixes, QVariantList& params)
{
    return detail::readingCondition(QStringLiteral("ふりがな"), prefixes, params);
}

QVector<Customer> CustomerStore::search(const Search& s, bool* ok)
{
    QVariantList params;
    const QString where = searchCondition(s, params);
    QString sql = QStringLiteral("select %1 from 顧客マスタ").arg(kFields);
    // Without filters the where is left out entirely and all customers are listed.
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    sql += QStringLiteral(" order by ふりがな, rowid");
    return customersOf(db_.rows(sql, params, ok));
}

QVector<Customer> CustomerStore::searchKana(const QStringList& prefixes, bool* ok)
{
    QVariantList params;
    const QString where = kanaCondition(prefixes, params);
    // Here the where is always written, so kanaCondition has to give a condition even for an empty
    // prefix list; an empty one would leave "where order by", which is a syntax error.
    return customersOf(
        db_.rows(QStringLiteral("select %1 from 顧客マスタ where %2 order by ふりがな, rowid").arg(kFields, where), params, ok));
}

// Works without a store object: the data file comes as a path and the connection written to is the
// target's. The condition must be written for 顧客マスタ's columns, with its values in params in
// placeholder order.
bool CustomerStore::copyWhere(vk::Database& into, const QString& table, const QString& dataFile,
                              const QString& condition, const QVariantList& params)
{
    QString sql = QStringLiteral("select code, 顧客名, 住所1 from %1").arg(detail::dataTable(QStringLiteral("顧客マスタ")));
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    sql += QStringLiteral(" order by ふりがな, rowid");
    // The false appends, so a second search into the same table adds to the first one's rows
    // unless the caller empties it in between.
    return detail::copyFromData(into, dataFile, table,
                                {QStringLiteral("code"), QStringLiteral("顧客名"), QStringLiteral("住所1")}, sql, params,
                                false);
}

bool CustomerStore::copyMatches(vk::Database& into, const QString& table, const QString& dataFile, const Search& s)
{
    QVariantList params;
    // Uses the same condition builder as search(), so the copied list and the returned one cannot
    // drift apart.
    const QString where = searchCondition(s, params);
    return copyWhere(into, table, dataFile, where, params);
}

bool CustomerStore::copyKanaMatches(vk::Database& into, const QString& table, const QString& dataFile,
                                    const QStringList& prefixes)
{
    QVariantList params;
    const QString where = kanaCondition(prefixes, params);
    return copyWhere(into, table, dataFile, where, params);
}

qint64 CustomerStore::nextCode(bool* ok)
{
    // The returned number counts only when ok is true. Nothing is reserved: until a row with this
    // code is stored, another call can give the same number.
    qint64 code = 1;
    setOk(ok, detail::nextCodeOf(db_, QStringLiteral("顧客マスタ"), &code));
    return code;
}

bool CustomerStore::replace(const Customer& c, bool keepStoredFax)
{
    // Checked before the transaction opens, with the reason set by hand because no statement has
    // failed. A Customer whose code was never filled in has 0 and is stopped here.
    if (c.code <= 0) {
        db_.setError(QStringLiteral("customer code %1 is not a code").arg(c.code));
        return false;
    }
    return inTransaction(db_, [&] {
        QVariant fax = bindText(c.FAX);
        // The stored number has to be read before the delete below removes its row, and inside the
        // transaction so that both see the same row.
        if (keepStoredFax) {
            bool ok = false;
            fax = vk::Statement(db_, QStringLiteral("select FAX from 顧客マスタ where code = ?")).scalar({c.code}, &ok);
            if (!ok)
                return false;
        }
        // For a new code the delete matches no row, which is no failure, and the insert follows.
        // All columns come from c, so a field the caller left unset becomes Null even if the old
        // row had a value.
        return vk::Statement(db_, QStringLiteral("delete from 顧客マスタ where code = ?")).exec({c.code}) &&
               vk::Statement(db_, QStringLiteral("insert into 顧客マスタ (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                      .arg(kFields))
                   .exec({c.code, bindText(c.顧客名), bindText(c.ふりがな), bindText(c.郵便番号), bindText(c.住所1),
                          bindText(c.住所2), bindText(c.電話番号), fax, bindText(c.顧客区分), bindText(c.敬称),
                          bindText(c.税区分), bindText(c.税端数), bindText(c.備考), bindFlag(c.クイック読込)});
    });
}

bool CustomerStore::registerByName(Customer& c, qint64 ownCode)
{
    const QString name = shown(c.顧客名);
    // Trimming serves only this test; the search below uses the name with its blanks.
    if (trimBlanks(name).isEmpty()) {
        c.code = ownCode;
        return true;  // nothing to find the customer by next time
    }
    // Held locally so that c.code stays as it was when the transaction fails.
    qint64 code = 0;
    const bool done = inTransaction(db_, [&] {
        qint64 rowid = 0;
        // Answers false only for a failure; when no customer matches, rowid stays 0 and the insert
        // below is taken.
        if (!detail::matchByName(db_, QStringLiteral("顧客マスタ"), QStringLiteral("顧客名"), name, ownCode, &code,
                                 &rowid))
            return false;
        // These 11 values serve both statements, so their order must match both column lists. The
        // update appends the rowid for its where, the insert puts the new code in front, making 12
        // each.
        const QVariantList values = {bindText(c.顧客名), bindText(c.ふりがな), bindText(c.電話番号),
                                     bindText(c.FAX),    bindText(c.郵便番号), bindText(c.住所1),
                                     bindText(c.住所2),  bindText(c.税区分),   bindText(c.税端数),
                                     bindFlag(c.クイック読込), bindText(c.敬称)};
        if (rowid != 0)
            return vk::Statement(db_, QStringLiteral("update 顧客マスタ set 顧客名 = ?, ふりがな = ?, 電話番号 = ?, FAX = ?, "
                                                     "郵便番号 = ?, 住所1 = ?, 住所2 = ?, 税区分 = ?, 税端数 = ?, "
                                                     "クイック読込 = ?, 敬称 = ? where rowid = ?"))
                .exec(values + QVariantList{rowid});
        // The code is found in the same transaction as the insert that uses it: with 41 as the
        // highest code, the new customer gets 42.
        return detail::nextCodeOf(db_, QStringLiteral("顧客マスタ"), &code) &&
               vk::Statement(db_, QStringLiteral("insert into 顧客マスタ (code, 顧客名, ふりがな, 電話番号, FAX, 郵便番号, "
                                                 "住所1, 住所2, 税区分, 税端数, クイック読込, 敬称) "
                                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
                   .exec(QVariantList{code} + values);
    });
    if (done)
        c.code = code;
    return done;
}

bool CustomerStore::removeUnlessUsed(const QVector<qint64>& codes, QVector<Refused>* refused)
{
    // Collected apart from *refused, which is filled only once the outcome is known.
    QVector<Refused> kept;
    const bool done = inTransaction(db_, [&] {
        // Both placeholders take the same code, which is why it is passed twice. The three
        // statements are prepared once and run again for each code.
        vk::Statement used(db_, QStringLiteral("select exists (select 1 from 見積書 where 顧客コード = ?) or "
                                               "exists (select 1 from 見積書ヘッダ where 顧客コード = ?)"));
        vk::Statement nameOf(db_, QStringLiteral("select 顧客名 from 顧客マスタ where code = ?"));
        vk::Statement remove(db_, QStringLiteral("delete from 顧客マスタ where code = ?"));
        for (qint64 code : codes) {
            bool ok = false;
            const bool isUsed = vk::isTrue(used.scalar({code, code}, &ok));
            // A failed check must not pass for "not used", or a customer with estimates would be
            // deleted.
            if (!ok)
                return false;
            // A used customer is no failure: for codes 5, 8 and 9 with only 8 in use, 5 and 9 are
            // deleted, 8 is listed and the result is true. Callers learn from *refused, not from
            // the result, whether all went.
            if (isUsed) {
                const QVariant n = nameOf.scalar({code}, &ok);
                if (!ok)
                    return false;
                kept.push_back({code, vk::nzText(n)});
            } else if (!remove.exec({code})) {
                // Also undoes the deletions of the codes before this one.
                return false;
            }
        }
        return true;
    });
    // After a failure the list is emptied, so it never describes deletions that were undone or
    // keeps entries from an earlier call.
    if (refused)
        *refused = done ? kept : QVector<Refused>{};
    return done;
}

bool CustomerStore::removeWithEstimates(qint64 code)
{
    return inTransaction(db_, [&] {
        // The estimate store is given the same connection, so its deletions belong to the
        // transaction opened here. If they fail, the customer row is not touched.
        return EstimateStore(db_).removeForCustomer(code) &&
               vk::Statement(db_, QStringLiteral("delete from 顧客マスタ where code = ?")).exec({code});
    });
}

bool CustomerStore::removeAll()
{
    return inTransaction(db_, [&] {
        // Deletes customers only; estimates stay, unlike in removeWithEstimates. The counter is
        // cleared in the same transaction, so it cannot outlast the customers it counted.
        return vk::Statement(db_, QStringLiteral("delete from 顧客マスタ")).exec() &&
               clearCounter(db_, Counter::CustomerCode);
    });
}

}  // namespace store
