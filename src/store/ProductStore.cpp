/*
 * Reads and writes the product table through SQL, handing rows over as Product values or copying
 * them inside SQLite into a table of another connection. The selects behind Product values name
 * their columns in the order productOf takes them. Writes run inside inTransaction, and the
 * caller's objects change only once that has succeeded; a code of 0 stands for a product not yet
 * numbered. The pick list copy depends on a stamp made from temporary triggers and SQLite's
 * data_version: stamp first, then copy, then mark. registerLines matches estimate lines to
 * products by name and hands the codes back to the lines.
 */
#include "store/ProductStore.h"

#include "platform/db/Recordset.h"
#include "store/Estimate.h"
#include "store/StoreSql.h"

#include <QHash>
#include <QSet>

namespace store {

using detail::inTransaction;
using detail::setOk;

namespace {

// The order is a contract with productOf, which reads these columns by position 0 to 8; a field
// added or moved here has to move there as well.
const QString kFields = QStringLiteral("code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな");

Product productOf(const vk::Row& r)
{
    Product p;
    p.code = vk::nzLong(r.value(0));
    p.商品名 = textOf(r.value(1));
    p.商品区分 = textOf(r.value(2));
    p.単位 = textOf(r.value(3));
    p.単価 = moneyOf(r.value(4));
    p.仕入単価 = moneyOf(r.value(5));
    p.粗利 = moneyOf(r.value(6));
    p.非課税 = vk::isTrue(r.value(7));
    p.ふりがな = textOf(r.value(8));
    return p;
}

QVector<Product> productsOf(const QVector<vk::Row>& rows)
{
    return detail::mapRows(rows, productOf);
}

// The eight values in the order of the placeholders in both statements of saveOne. The code is
// left out because it comes last in the update and first in the insert.
QVariantList valuesOf(const Product& p)
{
    return {bindText(p.商品名),  bindText(p.商品区分), bindText(p.単位),       bindMoney(p.単価),
            bindMoney(p.仕入単価), bindMoney(p.粗利),    p.非課税 ? 1 : 0, bindText(p.ふりがな)};
}

// Names the temporary table that holds the change counter; ensureChangeCounter also looks for it
// under this name.
const QString kChanges = QStringLiteral("vk_商品マスタ_changes");

}  // namespace

vk::Currency Product::unitProfit() const
{
    return grossProfit(単価, vk::Currency::fromLong(1), 仕入単価);
}

// The condition must hold exactly one placeholder, for key. A result of nullopt covers both no
// such row and a failed read; only ok tells them apart.
std::optional<Product> ProductStore::first(const QString& condition, const QVariant& key, bool* ok)
{
    if (const auto row = detail::firstRow(db_, kFields, QStringLiteral("商品マスタ"), condition, key, ok))
        return productOf(*row);
    return std::nullopt;
}

std::optional<Product> ProductStore::find(qint64 code, bool* ok)
{
    return first(QStringLiteral("code = ?"), code, ok);
}

// The name is bound as given, without trimming. Ignoring letter case is left to the collation of
// the name column.
std::optional<Product> ProductStore::findByName(const QString& name, bool* ok)
{
    return first(QStringLiteral("商品名 = ?"), name, ok);
}

// A value is appended to params only together with its placeholder, so the statement and its
// values stay in step. The fields and the table go in as SQL text and must already be quoted where
// they need it.
QString ProductStore::listSql(const QString& fields, const QString& from, const QString& classFilter, Order order,
                              QVariantList& params)
{
    QString sql = QStringLiteral("select %1 from %2").arg(fields, from);
    if (!classFilter.isEmpty()) {
        sql += QStringLiteral(" where 商品区分 = ?");
        params << classFilter;
    }
    // Names may repeat, so rowid settles the order among equal names and keeps the list the same
    // from one read to the next.
    sql += order == Order::Code ? QStringLiteral(" order by code") : QStringLiteral(" order by 商品名, rowid");
    return sql;
}

QVector<Product> ProductStore::list(const QString& classFilter, Order order, bool* ok)
{
    QVariantList params;
    const QString sql = listSql(kFields, QStringLiteral("商品マスタ"), classFilter, order, params);
    return productsOf(db_.rows(sql, params, ok));
}

namespace {

// 非課税 as a Product holds it: 1 or 0.
QString exemptFlag()
{
    // The copies run wholly inside SQLite and never pass through productOf, so the flag has to be
    // brought to 1 or 0 in the select itself.
    return QStringLiteral("case when %1 then 1 else 0 end").arg(vk::trueCondition(QStringLiteral("非課税")));
}

}  // namespace

bool ProductStore::copyList(const QString& classFilter, Order order, vk::Database& into, const QString& table,
                            int* copied)
{
    QVariantList params;
    // The select list and the target columns below are paired by position. The flag stands last in
    // both because it is an expression here, which is also why kFields does not serve.
    const QString sql = listSql(QStringLiteral("code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, ふりがな, ") + exemptFlag(),
                                detail::dataTable(QStringLiteral("商品マスタ")), classFilter, order, params);
    return detail::copyFromData(into, db_.path(), table,
                                {QStringLiteral("code"), QStringLiteral("商品名"), QStringLiteral("商品区分"),
                                 QStringLiteral("単位"), QStringLiteral("単価"), QStringLiteral("仕入単価"),
                                 QStringLiteral("粗利"), QStringLiteral("ふりがな"), QStringLiteral("非課税")},
                                sql, params, true, copied);
}

bool ProductStore::copyPickList(vk::Database& into, const QString& table, int* copied)
{
    QVariantList params;
    // The same pairing by position as in copyList: the flag comes sixth, and code goes last into
    // the column 商品コード.
    const QString sql = listSql(QStringLiteral("商品名, 単位, 単価, 仕入単価, 粗利, %1, code").arg(exemptFlag()),
                                detail::dataTable(QStringLiteral("商品マスタ")), QString(), Order::Code, params);
    return detail::copyFromData(into, db_.path(), table,
                                {QStringLiteral("商品名"), QStringLiteral("単位"), QStringLiteral("単価"),
                                 QStringLiteral("仕入単価"), QStringLiteral("粗利"), QStringLiteral("非課税"),
                                 QStringLiteral("商品コード")},
                                sql, params, true, copied);
}

bool ProductStore::updatePickList(vk::Database& into, const QString& table, bool* copied)
{
    // Set first so that the early returns, table up to date or copy failed, both report that no
    // copy was made.
    setOk(copied, false);
    // The stamp is taken before the copy: a change made meanwhile is copied
    // again next time.
    const std::optional<qint64> stamp = changeStamp();
    // Without a stamp there is no telling whether the copy is current, so the table is copied
    // again, and setCopyMark below then removes the old mark instead of storing one. A missing
    // mark is nullopt, which equals no stamp, and leads to a copy too.
    if (stamp && detail::copyMark(into, table) == stamp)
        return true;
    // The copy replaces the table whole or not at all: the mark kept stands
    // for what the table holds until a new one is set.
    if (!copyPickList(into, table))
        return false;
    setOk(copied, true);
    // A mark that cannot be set leaves the older one, unlike any stamp to
    // come: the next update copies again.
    detail::setCopyMark(into, table, stamp);
    return true;
}

bool ProductStore::forgetPickList(vk::Database& into, const QString& table)
{
    // Storing nullopt deletes the mark, so copyMark finds none and the comparison in
    // updatePickList cannot succeed.
    return detail::setCopyMark(into, table, std::nullopt);
}

qint64 ProductStore::count(const QString& classFilter, bool* ok)
{
    const QVariant n = classFilter.isEmpty()
                           ? vk::Statement(db_, QStringLiteral("select count(*) from 商品マスタ")).scalar({}, ok)
                           : vk::Statement(db_, QStringLiteral("select count(*) from 商品マスタ where 商品区分 = ?"))
                                 .scalar({classFilter}, ok);
    return vk::nzLong(n);
}

QVector<Product> ProductStore::search(const QString& nameContains, const QString& classFilter, int limit, bool* ok)
{
    // Conditions and values are collected in parallel; each condition adds exactly one value, and
    // the limit is appended after them as the last placeholder.
    QStringList where;
    QVariantList params;
    if (!nameContains.isEmpty()) {
        where << QStringLiteral("lower(商品名) glob lower(?)");
        // GLOB heeds letter case, hence lower() on both the column and the bound pattern.
        params << globPattern(nameContains, Match::Contains);
    }
    if (!classFilter.isEmpty()) {
        where << QStringLiteral("商品区分 = ?");
        params << classFilter;
    }
    QString sql = QStringLiteral("select %1 from 商品マスタ").arg(kFields);
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by 商品名, rowid limit ?");
    // SQLite takes a negative limit as no limit at all. A limit of -1 becomes 0 here and yields no
    // rows rather than the whole table.
    params << qMax(0, limit);
    return productsOf(db_.rows(sql, params, ok));
}

QVector<Product> ProductStore::searchKana(const QStringList& prefixes, const QString& classFilter, int limit,
                                         bool* ok)
{
    QVariantList params;
    // The parentheses are needed because readingCondition joins its parts with "or", while the
    // class filter added below with "and" binds tighter and would otherwise apply to the last
    // prefix alone. It also appends its own values, which must precede those of the class and the
    // limit: two prefixes give four values, then the class, then the limit.
    QString sql = QStringLiteral("select %1 from 商品マスタ where (%2)")
                      .arg(kFields, detail::readingCondition(QStringLiteral("ふりがな"), prefixes, params));
    if (!classFilter.isEmpty()) {
        sql += QStringLiteral(" and 商品区分 = ?");
        params << classFilter;
    }
    sql += QStringLiteral(" order by ふりがな, rowid limit ?");
    params << qMax(0, limit);
    return productsOf(db_.rows(sql, params, ok));
}

bool ProductStore::ensureChangeCounter()
{
    // Temporary triggers of this connection count every change it makes;
    // PRAGMA data_version tells of changes by other connections. They live
    // in the connection's temporary schema: made without a transaction, so
    // that no lock on the data file is asked for, and each only when missing.
    const QString t = vk::quoteId(kChanges);
    // The order matters below: entry 0 is the insert trigger, 1 the delete trigger and 2 the
    // update trigger.
    const QStringList triggers = {QStringLiteral("vk_商品マスタ_ins"), QStringLiteral("vk_商品マスタ_del"),
                                  QStringLiteral("vk_商品マスタ_upd")};
    bool ok = false;
    // One read looks for all four objects, the counter table and its three triggers. When all are
    // there, no create statement is run.
    const QVariant n = vk::Statement(db_, QStringLiteral("select count(*) from temp.sqlite_master where name in (?, ?, ?, ?)"))
                           .scalar({kChanges, triggers[0], triggers[1], triggers[2]}, &ok);
    if (!ok)
        return false;
    if (n.toInt() == 4)
        return true;
    QString changed;
    // Builds the condition of the update trigger, true when at least one field differs. "is not"
    // also notices a change from or to Null, where "<>" would give Null, and the binary collation
    // makes a mere change of letter case in a name count. A new column of the table must be added
    // here to be noticed.
    for (const char* f : {"code", "商品名", "商品区分", "単位", "単価", "仕入単価", "粗利", "非課税", "ふりがな"}) {
        const QString q = vk::quoteId(QString::fromUtf8(f));
        changed += (changed.isEmpty() ? QString() : QStringLiteral(" or ")) +
                   QStringLiteral("old.%1 is not new.%1 collate binary").arg(q);
    }
    const QString bump = QStringLiteral(" begin update %1 set n = n + 1; end").arg(t);
    // Naming main ties the triggers to the table of the data file, even if a temporary table of
    // the same name exists.
    const QString on = QStringLiteral(" on main.\"商品マスタ\"");
    // gen tells this connection's counter from that of an earlier one (the
    // file reopened, or another file in its place).
    static qint64 generations = 0;
    // The steps stop at the first failure, and each can be repeated: a later call creates what is
    // still missing. The counter row is added only to an empty table, so replacing a lost trigger
    // resets neither gen nor n. The triggers come last because they write to the table.
    return db_.exec(QStringLiteral("create temp table if not exists %1 (gen integer not null, n integer not null)").arg(t)) &&
           db_.exec(QStringLiteral("insert into %1 (gen, n) select ?, 0 where not exists (select 1 from %1)").arg(t),
                    {++generations}) &&
           db_.exec(QStringLiteral("create temp trigger if not exists %1 after insert").arg(vk::quoteId(triggers[0])) +
                    on + bump) &&
           db_.exec(QStringLiteral("create temp trigger if not exists %1 after delete").arg(vk::quoteId(triggers[1])) +
                    on + bump) &&
           db_.exec(QStringLiteral("create temp trigger if not exists %1 after update").arg(vk::quoteId(triggers[2])) +
                    on + QStringLiteral(" when ") + changed + bump);
}

std::optional<qint64> ProductStore::changeStamp()
{
    if (!ensureChangeCounter())
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    // n counts what this connection changed, which data_version does not show; data_version moves
    // when another connection commits. Both reads must succeed, or there is no stamp.
    const auto mine =
        vk::Statement(db_, QStringLiteral("select gen, n from %1").arg(vk::quoteId(kChanges))).rows({}, &ok1);
    const QVariant others = db_.scalar(QStringLiteral("pragma data_version"), {}, &ok2);
    if (!ok1 || !ok2 || mine.isEmpty())
        return std::nullopt;
    // Packs three numbers into one: gen from bit 48 up, data_version from bit 24, n in the lowest
    // bits. For gen 1, data_version 2 and n 3 that is 281474976710656 + 33554432 + 3 =
    // 281475010265091. The parts keep to their own bits while data_version and n stay below
    // 16777216. The stamp is meant for comparing as equal or not, not for ordering.
    return (vk::nzLong(mine.first().value(0)) << 48) ^ (vk::nzLong(others) << 24) ^ vk::nzLong(mine.first().value(1));
}

// Reserves nothing: two calls with no insert between them give the same code.
qint64 ProductStore::nextCode(bool* ok)
{
    qint64 code = 1;
    setOk(ok, detail::nextCodeOf(db_, QStringLiteral("商品マスタ"), &code));
    return code;
}

namespace {

// Must run inside a transaction, so that the code taken and the row written under it belong
// together. It writes the new code into p before the row is stored, which is why the callers pass
// a copy.
bool saveOne(vk::Database& db, Product& p)
{
    if (p.code == 0 && !detail::nextCodeOf(db, QStringLiteral("商品マスタ"), &p.code))
        return false;
    vk::Statement update(db, QStringLiteral("update 商品マスタ set 商品名 = ?, 商品区分 = ?, 単位 = ?, 単価 = ?, "
                                            "仕入単価 = ?, 粗利 = ?, 非課税 = ?, ふりがな = ? where code = ?"));
    // The eight values fill the set clause and the code fills the where clause, in that order.
    if (!update.exec(valuesOf(p) + QVariantList{p.code}))
        return false;
    // SQLite counts a matched row even when its values stay the same, so 0 means that no row has
    // this code and the product must be inserted.
    if (update.rowsAffected() > 0)
        return true;
    return vk::Statement(db, QStringLiteral("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, "
                                            "非課税, ふりがな) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        .exec(QVariantList{p.code} + valuesOf(p));
}

}  // namespace

bool ProductStore::save(Product& p)
{
    // Works on a copy so that after a failure p still has its old code; a new code would otherwise
    // stay in p without a row behind it.
    Product copy = p;
    if (!inTransaction(db_, [&] { return saveOne(db_, copy); }))
        return false;
    p = copy;
    return true;
}

bool ProductStore::saveAll(QVector<Product>& products)
{
    // Each insert is seen by the next nextCodeOf in the same transaction: with 40 as the highest
    // code, two products of code 0 become 41 and 42. The caller's list is replaced only after
    // success.
    QVector<Product> copy = products;
    if (!inTransaction(db_, [&] {
            for (Product& p : copy)
                if (!saveOne(db_, p))
                    return false;
            return true;
        }))
        return false;
    products = copy;
    return true;
}

namespace {

// A product row as the registration compares it: its key, code and the
// values it would write, in their bound forms.
struct Registered {
    qint64 rowid = 0;
    qint64 code = 0;
    // Kept equal to what the row holds during the registration, including the writes of earlier
    // lines.
    QVariantList values;  // 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品区分, ふりがな
};

// The key names are compared by: the name column compares without the
// letter case of ASCII letters (COLLATE NOCASE).
QString nameKey(const QString& name)
{
    // This folding has to agree with the collation of the column. Rows are found by the database
    // but filed under this key, so a difference would file a row where no line looks for it.
    // "Bolt" and "BOLT" share a key, while full-width letters are left as they are.
    QString k = name;
    for (QChar& c : k)
        if (c.unicode() < 128)
            c = c.toLower();
    return k;
}

// The names the registration reads by one statement.
constexpr int kNamesPerRead = 50;

// Two bound values alike: both Null, or equal values of one kind (texts
// compared exactly, numbers as numbers).
bool same(const QVariant& a, const QVariant& b)
{
    const bool an = vk::isNullValue(a), bn = vk::isNullValue(b);
    if (an || bn)
        return an == bn;
    // A text never equals a number, so a stored text "100" against the number 100 counts as a
    // change and the row is rewritten.
    const bool aText = a.typeId() == QMetaType::QString, bText = b.typeId() == QMetaType::QString;
    if (aText || bText)
        return aText && bText && a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}

}  // namespace

bool ProductStore::registerLines(QVector<EstimateLine>& lines)
{
    // Collected apart from the lines and handed over only at the end, so that a failed
    // registration leaves every line with the code it had.
    QVector<std::optional<qint64>> codes(lines.size());
    const bool done = inTransaction(db_, [&] {
        // The stored products of the lines' names, read in a few statements.
        QStringList names;
        // Holds the folded names, so spellings that differ only in ASCII letter case are read
        // once. All rows of one key therefore come from a single read, which keeps them in table
        // order.
        QSet<QString> seen;
        for (const EstimateLine& l : lines)
            if (!l.小計 && l.isStored() && !seen.contains(nameKey(l.storedName()))) {
                seen.insert(nameKey(l.storedName()));
                names << l.storedName();
            }
        QHash<QString, QVector<Registered>> byName;  // in table order
        QStringList marks;
        // The statement has a fixed number of placeholders, so the same one serves each batch.
        for (int i = 0; i < kNamesPerRead; ++i)
            marks << QStringLiteral("?");
        vk::Statement byNames(db_, QStringLiteral("select rowid, code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品区分, "
                                                  "ふりがな from 商品マスタ where 商品名 in (%1) order by rowid")
                                       .arg(marks.join(QLatin1Char(','))));
        bool read = true;
        for (int first = 0; read && first < names.size(); first += kNamesPerRead) {
            QVariantList params;
            // Unused places are bound as Null, which matches no name. With 120 names there are
            // three reads, the last with 20 names and 30 Nulls.
            for (int i = 0; i < kNamesPerRead; ++i)
                params << (first + i < names.size() ? QVariant(names.at(first + i)) : QVariant());
            read = byNames.each(params, [&](const vk::RowValues& q) {
                Registered r{q.value(0).toLongLong(), q.value(1).toLongLong(), {}};
                // Columns 2 to 9 become values 0 to 7, the same order as the values built from a
                // line below.
                for (int c = 2; c < 10; ++c)
                    r.values << q.value(c);
                // Brings the stored flag to the form a line writes, so that another stored form of
                // true does not pass for a change.
                r.values[5] = vk::isTrue(r.values[5]) ? 1 : 0;
                byName[nameKey(q.value(2).toString())].push_back(r);
            });
        }
        if (!read)
            return false;

        vk::Statement update(db_, QStringLiteral("update 商品マスタ set 商品名 = ?, 単位 = ?, 単価 = ?, 仕入単価 = ?, "
                                                 "粗利 = ?, 非課税 = ?, 商品区分 = ?, ふりがな = ? where rowid = ?"));
        vk::Statement insert(db_, QStringLiteral("insert into 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, "
                                                 "非課税, 商品区分, ふりがな) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // 0 means not read yet. The highest code is looked up once, at the first new product, and
        // counted on from there: after 200 the new products get 201, 202 and so on.
        qint64 next = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const EstimateLine& l = lines.at(i);
            // The line's own code is the default, which the lines passed over keep.
            codes[i] = l.商品コード;
            if (l.小計 || !l.isStored())
                continue;
            Product p;
            p.単価 = l.単価;
            p.仕入単価 = l.仕入単価;
            // The order serves three places at once: the update, the insert after its code, and
            // the comparison with Registered::values.
            const QVariantList values = {l.storedName(),         bindText(l.単位),     bindMoney(l.単価),
                                         bindMoney(l.仕入単価),  p.unitProfit().toDouble(), l.非課税 ? 1 : 0,
                                         bindText(l.商品区分),   bindText(l.ふりがな)};
            // The row of the line's own code when it bears the name, else the
            // first row of the name.
            QVector<Registered>& rows = byName[nameKey(l.storedName())];
            // Points into rows, so it must not be used after rows grows; the only append is on the
            // path without a match.
            Registered* match = nullptr;
            for (Registered& r : rows)
                if (l.商品コード.value_or(0) != 0 && r.code == *l.商品コード) {
                    match = &r;
                    break;
                }
            if (!match && !rows.isEmpty())
                match = &rows.first();
            // A row is written only when some value differs, which spares needless updates.
            if (match) {
                bool changed = false;
                for (int v = 0; v < values.size() && !changed; ++v)
                    changed = !same(values.at(v), match->values.at(v));
                if (changed && !update.exec(values + QVariantList{match->rowid}))
                    return false;
                // A later line with the same name must be compared with what the row holds now,
                // not with what was read at the start.
                match->values = values;
                codes[i] = match->code;
                continue;
            }
            if (next == 0 && !detail::nextCodeOf(db_, QStringLiteral("商品マスタ"), &next))
                return false;
            if (!insert.exec(QVariantList{next} + values))
                return false;
            // Makes the new product known to the lines that follow: a second line of the same new
            // name finds it, updates it if its values differ and gets the same code.
            rows.push_back({next, next, values});  // the code is the row's key
            codes[i] = next++;
        }
        return true;
    });
    if (done)
        for (int i = 0; i < lines.size(); ++i)
            lines[i].商品コード = codes.at(i);
    return done;
}

bool ProductStore::remove(const QVector<qint64>& codes)
{
    return inTransaction(db_, [&] {
        vk::Statement remove(db_, QStringLiteral("delete from 商品マスタ where code = ?"));
        // A code without a row deletes nothing and does not count as a failure; only a statement
        // that fails undoes the whole removal.
        for (qint64 code : codes)
            if (!remove.exec({code}))
                return false;
        return true;
    });
}

bool ProductStore::removeAll()
{
    // With the delete trigger of the change counter in place, SQLite removes the rows one by one
    // and fires it for each, so the stamp changes here too.
    return inTransaction(db_, [&] { return vk::Statement(db_, QStringLiteral("delete from 商品マスタ")).exec(); });
}

}  // namespace store
