#include "store/EstimateStore.h"

#include "platform/db/Recordset.h"
#include "store/Counters.h"
#include "store/ProductStore.h"
#include "store/StoreSql.h"

#include <QRegularExpression>

namespace store {

using detail::inTransaction;
using detail::setOk;

namespace {

const QString kLineInsert = QStringLiteral(
    "insert into 見積書 (伝票番号, 顧客コード, 担当者, 伝票区分, 日付, 行番号, 商品コード, 商品名, 単位, 単価, 数量, "
    "金額, 仕入単価, 粗利, 非課税, ふりがな, 備考, 小計, 商品区分) "
    "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

const QString kHeaderFields = QStringLiteral(
    "伝票番号, 日付, 顧客コード, 顧客名, クイック読込, ふりがな, 担当者, 郵便番号, 住所1, 住所2, 税区分, 税端数, "
    "電話番号, FAX, 敬称, ランク, 消費税, 税抜計, 金額, 粗利, 納期, 支払条件, 受渡場所, 有効期限, 件名");

// The customer code, the presence and the date of the first stored row of
// the header's number, as fields 25 to 27 of the header's select.
const QString kFirstRow = QStringLiteral(
    "(select 顧客コード from 見積書 where 伝票番号 = 見積書ヘッダ.伝票番号 order by 伝票番号, 伝票区分, 行番号 limit 1), "
    "(select 1 from 見積書 where 伝票番号 = 見積書ヘッダ.伝票番号 limit 1), "
    "(select 日付 from 見積書 where 伝票番号 = 見積書ヘッダ.伝票番号 order by 伝票番号, 伝票区分, 行番号 limit 1)");

// The fields of a stored line a read takes; the date and the customer code
// come from the first row alone.
const QString kLineFields = QStringLiteral(
    "伝票区分, 商品コード, 商品名, 数量, 単位, 単価, 金額, 粗利, 仕入単価, 非課税, 備考, 商品区分, 小計, ふりがな");

bool deleteNumber(vk::Database& db, const QString& number)
{
    return vk::Statement(db, QStringLiteral("delete from 見積書 where 伝票番号 = ?")).exec({number}) &&
           vk::Statement(db, QStringLiteral("delete from 見積書ヘッダ where 伝票番号 = ?")).exec({number});
}

// A date as the search bounds compare it with the stored text
// "yyyy-MM-dd HH:mm:ss" (a stored date without time compares alike).
QString dayKey(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

Customer customerOf(const EstimateHeader& h)
{
    Customer c;
    c.顧客名 = h.顧客名;
    c.ふりがな = h.ふりがな;
    c.電話番号 = h.電話番号;
    c.FAX = h.FAX;
    c.郵便番号 = h.郵便番号;
    c.住所1 = h.住所1;
    c.住所2 = h.住所2;
    c.税区分 = h.税区分;
    c.税端数 = h.税端数;
    c.クイック読込 = h.クイック読込;
    c.敬称 = h.敬称;
    return c;
}

bool EstimateStore::save(EstimateDocument& doc, const SaveOptions& options)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString number = doc.header.伝票番号;
    if (!digits.match(number).hasMatch()) {
        db_.setError(QStringLiteral("伝票番号「%1」は1～18桁の数字ではありません。").arg(number));
        return false;
    }
    if (doc.storedLines().isEmpty()) {
        db_.setError(QStringLiteral("商品名のある明細行がない見積書は登録しません。"));
        return false;
    }

    EstimateDocument d = doc;
    EstimateHeader& h = d.header;
    const bool done = inTransaction(db_, [&] {
        qint64 customer = h.顧客コード.value_or(0);
        if (options.registerCustomer) {
            Customer c = customerOf(h);
            if (!CustomerStore(db_).registerByName(c, customer))
                return false;
            customer = c.code;
        }
        h.顧客コード = customer;
        if (options.registerProducts && !ProductStore(db_).registerLines(d.lines))
            return false;
        if (!deleteNumber(db_, number))
            return false;

        const QVariant when = vk::Database::bindable(h.日付);
        const QVariant person = bindText(h.担当者);
        // The line rows, numbered from 0, through one statement prepared
        // once; the estimate's own values are bound once for all of them.
        vk::Statement insertLine(db_, kLineInsert);
        int row = 0;
        for (const EstimateLine& l : d.lines) {
            if (!l.isStored())
                continue;
            const QVariantList values = {row, l.商品コード.value_or(0), l.storedName(), bindText(l.単位), bindMoney(l.単価),
                                         bindMoney(l.数量), bindMoney(l.金額), bindMoney(l.仕入単価), bindMoney(l.粗利),
                                         l.非課税 ? 1 : 0, bindText(l.ふりがな), bindText(l.備考), l.小計 ? 1 : 0,
                                         bindText(l.商品区分)};
            if (!(row == 0 ? insertLine.exec(QVariantList{number, customer, person, when} + values)
                           : insertLine.execFrom(4, values)))
                return false;
            ++row;
        }
        if (h.消費税 &&
            !vk::Statement(db_, QStringLiteral("insert into 見積書 (顧客コード, 日付, 伝票番号, 伝票区分, 行番号, 商品名, "
                                               "金額, 非課税) values (?, ?, ?, 5, 1, ' 消費税', ?, 0)"))
                 .exec({customer, vk::Database::bindable(QDateTime(h.日付.date(), QTime(23, 59, 50))), number,
                        bindMoney(h.消費税)}))
            return false;
        const Text rank = h.ランク && h.ランク->isEmpty() ? Text() : h.ランク;
        if (!vk::Statement(db_, QStringLiteral("insert into 見積書ヘッダ (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                    .arg(kHeaderFields))
                 .exec({number,           when,
                        customer,         bindText(h.顧客名),
                        h.クイック読込 ? 1 : 0, bindText(h.ふりがな),
                        person,           bindText(h.郵便番号),
                        bindText(h.住所1), bindText(h.住所2),
                        bindText(h.税区分), bindText(h.税端数),
                        bindText(h.電話番号), bindText(h.FAX),
                        bindText(h.敬称), bindText(rank),
                        bindMoney(h.消費税), bindMoney(h.税抜計),
                        bindMoney(h.金額), bindMoney(h.粗利),
                        bindText(h.納期), bindText(h.支払条件),
                        bindText(h.受渡場所), bindText(h.有効期限),
                        bindText(h.件名)}))
            return false;
        return raiseCounter(db_, Counter::EstimateNumber, number.toLongLong());
    });
    if (done)
        doc = d;
    return done;
}

std::optional<EstimateDocument> EstimateStore::read(const QString& number, bool* ok)
{
    bool good = false;
    // The header row, with the customer code and the date of the first stored row.
    const auto heads =
        vk::Statement(db_, QStringLiteral("select %1, %2 from 見積書ヘッダ where 伝票番号 = ? order by rowid limit 1")
                               .arg(kHeaderFields, kFirstRow))
            .rows({number}, &good);
    if (!good || heads.isEmpty()) {
        setOk(ok, good);
        return std::nullopt;
    }

    EstimateDocument d;
    EstimateHeader& h = d.header;
    const vk::Row& r = heads.first();
    h.伝票番号 = vk::nzText(r.value(0));
    h.顧客コード = wholeOf(r.value(2));
    h.顧客名 = textOf(r.value(3));
    h.クイック読込 = vk::isTrue(r.value(4));
    h.ふりがな = textOf(r.value(5));
    h.担当者 = textOf(r.value(6));
    h.郵便番号 = textOf(r.value(7));
    h.住所1 = textOf(r.value(8));
    h.住所2 = textOf(r.value(9));
    h.税区分 = textOf(r.value(10));
    h.税端数 = textOf(r.value(11));
    h.電話番号 = textOf(r.value(12));
    h.FAX = textOf(r.value(13));
    h.敬称 = textOf(r.value(14));
    h.ランク = textOf(r.value(15));
    h.消費税 = moneyOf(r.value(16));
    h.税抜計 = moneyOf(r.value(17));
    h.金額 = moneyOf(r.value(18));
    h.粗利 = moneyOf(r.value(19));
    h.納期 = textOf(r.value(20));
    h.支払条件 = textOf(r.value(21));
    h.受渡場所 = textOf(r.value(22));
    h.有効期限 = textOf(r.value(23));
    h.件名 = textOf(r.value(24));

    if (!vk::isNullValue(r.value(26))) {
        if (const auto code = wholeOf(r.value(25)))
            h.顧客コード = code;
        h.日付 = dateTimeOf(r.value(27));
    }
    // The lines are taken as they are read.
    d.lines.reserve(100);
    good = vk::Statement(db_, QStringLiteral("select %1 from 見積書 where 伝票番号 = ? order by 伝票番号, 伝票区分, 行番号")
                                  .arg(kLineFields))
               .each({number}, [&](const vk::RowValues& x) {
                   if (vk::nzLong(x.value(0)) == 5)
                       return;
                   EstimateLine& l = d.lines.emplace_back();
                   l.行番号 = int(d.lines.size());
                   l.商品コード = vk::nzLong(x.value(1));
                   l.商品名 = textOf(x.value(2));
                   l.数量 = moneyOf(x.value(3));
                   l.単位 = textOf(x.value(4));
                   l.単価 = moneyOf(x.value(5));
                   l.金額 = moneyOf(x.value(6));
                   l.粗利 = moneyOf(x.value(7));
                   l.仕入単価 = moneyOf(x.value(8));
                   l.非課税 = vk::isTrue(x.value(9));
                   l.備考 = textOf(x.value(10));
                   l.商品区分 = textOf(x.value(11));
                   l.小計 = vk::isTrue(x.value(12));
                   l.ふりがな = textOf(x.value(13));
               });
    setOk(ok, good);
    if (!good)
        return std::nullopt;
    return d;
}

bool EstimateStore::exists(const QString& number, bool* ok)
{
    const QVariant n = vk::Statement(db_, QStringLiteral("select exists (select 1 from 見積書ヘッダ where 伝票番号 = ?) "
                                                         "or exists (select 1 from 見積書 where 伝票番号 = ?)"))
                           .scalar({number, number}, ok);
    return vk::isTrue(n);
}

bool EstimateStore::remove(const QStringList& numbers)
{
    return inTransaction(db_, [&] {
        for (const QString& n : numbers)
            if (!deleteNumber(db_, n))
                return false;
        return true;
    });
}

bool EstimateStore::removeForCustomer(qint64 customerCode)
{
    return inTransaction(db_, [&] {
        return vk::Statement(db_, QStringLiteral("delete from 見積書 where 顧客コード = ?")).exec({customerCode}) &&
               vk::Statement(db_, QStringLiteral("delete from 見積書ヘッダ where 顧客コード = ?")).exec({customerCode});
    });
}

bool EstimateStore::removeAll()
{
    return inTransaction(db_, [&] {
        return vk::Statement(db_, QStringLiteral("delete from 見積書")).exec() &&
               vk::Statement(db_, QStringLiteral("delete from 見積書ヘッダ")).exec() &&
               clearCounter(db_, Counter::EstimateNumber);
    });
}

QVector<EstimateStore::ListRow> EstimateStore::list(const ListQuery& q, bool* ok)
{
    QVector<ListRow> out;
    // Each row is made in place as it is read, without a copy of the
    // statement's rows first; room for a list of the usual length is taken
    // at once.
    out.reserve(qBound(0, q.limit, 1000));
    const ListRunner run{
        [&](const QString& sql, const QVariantList& params, int* count) {
            const qsizetype before = out.size();
            const bool good = vk::Statement(db_, sql).each(params, [&](const vk::RowValues& r) {
                ListRow& row = out.emplace_back();
                row.日付 = textOf(r.value(0));
                row.伝票番号 = vk::nzText(r.value(1));
                row.顧客コード = wholeOf(r.value(2));
                row.顧客名 = textOf(r.value(3));
                row.担当者 = textOf(r.value(4));
                row.金額 = moneyOf(r.value(5));
                row.ランク = textOf(r.value(6));
            });
            *count = int(out.size() - before);
            return good;
        },
        [&](const QString& sql, const QVariantList& params, QVariant* value) {
            bool good = true;
            *value = vk::Statement(db_, sql).scalar(params, &good);
            return good;
        }};
    const bool good = runList(q, run);
    setOk(ok, good);
    return good ? out : QVector<ListRow>{};
}

namespace {
// The alias the data file is attached under for copyList.
const QString kListSource = QStringLiteral("vk_estimates");
}  // namespace

bool EstimateStore::copyList(const ListQuery& q, vk::Database& into, const QString& table, int* copied)
{
    if (copied)
        *copied = 0;
    if (!into.attach(db_.path(), kListSource, true))
        return false;
    const QString insert =
        QStringLiteral("insert into %1 (日付, 伝票番号, 顧客コード, 顧客名, 担当者, 金額, ランク) ").arg(vk::quoteId(table));
    int listed = 0;
    bool ok = false;
    {
        vk::Transaction tx(into);
        const ListRunner run{
            [&](const QString& sql, const QVariantList& params, int* count) {
                if (!into.exec(insert + sql, params))
                    return false;
                *count = into.rowsAffected();
                listed += *count;
                return true;
            },
            [&](const QString& sql, const QVariantList& params, QVariant* value) {
                bool good = false;
                *value = into.scalar(sql, params, &good);
                return good;
            }};
        ok = tx.ok() && into.exec(QStringLiteral("delete from ") + vk::quoteId(table)) &&
             runList(q, run, vk::quoteId(kListSource) + QStringLiteral(".") + vk::quoteId(QStringLiteral("見積書ヘッダ"))) &&
             tx.commit();
    }
    // The reason of a failed copy stays unless the detach fails too.
    const QString reason = into.lastError();
    if (!into.detach(kListSource) && !ok)
        into.setError(reason);
    if (ok && copied)
        *copied = listed;
    return ok;
}

bool EstimateStore::runList(const ListQuery& q, const ListRunner& run, const QString& headers)
{
    const QString select =
        QStringLiteral("select 日付, 伝票番号, 顧客コード, 顧客名, 担当者, 金額, ランク from %1 where ").arg(headers);
    QStringList where;
    QVariantList params;
    if (!q.customerName.isEmpty()) {
        where << QStringLiteral("顧客名 = ?");
        params << q.customerName;
    }
    if (q.from.isValid()) {
        where << QStringLiteral("日付 >= ?");
        params << dayKey(q.from);
    }
    if (q.to.isValid()) {
        // The end day counts whole, whatever the time stored with the date.
        where << QStringLiteral("日付 < ?");
        params << dayKey(q.to.addDays(1));
    }
    const int limit = qMax(0, q.limit);
    int listed = 0;
    // Rows of the conditions and one more (extra) condition in the given
    // order, as many as the list still has room for.
    const auto take = [&](const QString& extra, const QVariantList& extraParams, const QString& order) {
        QStringList conditions = where;
        if (!extra.isEmpty())
            conditions.prepend(extra);
        const QString sql = select + (conditions.isEmpty() ? QStringLiteral("1") : conditions.join(" and ")) +
                            QStringLiteral(" order by ") + order + QStringLiteral(" limit ?");
        int count = 0;
        const bool good = run.rows(sql, extraParams + params + QVariantList{limit - listed}, &count);
        listed += count;
        return good;
    };

    const bool byGroup = q.order != ListQuery::Order::Date && q.customerName.isEmpty();
    if (!byGroup) {
        // By date the date index serves every period; a customer's estimates
        // are few and come from the customer's own index, sorted after.
        const QString order = q.order == ListQuery::Order::Rank     ? QStringLiteral("ランク")
                              : q.order == ListQuery::Order::Person ? QStringLiteral("担当者")
                                                                    : QStringLiteral("日付");
        return take({}, {}, order);
    }

    // By rank (person): one rank after the other, each a date range of the
    // (rank, date) index, until the list is full; the empty rank comes first,
    // as the order puts it. Whatever the period and however the estimates are
    // spread over the ranks, only listed rows are looked up. Past kMaxGroups
    // ranks the rest comes from one statement: a period closed on both sides
    // from the date index (its rows sorted), an open one along the (rank,
    // date) index.
    constexpr int kMaxGroups = 200;
    const QString col = q.order == ListQuery::Order::Rank ? QStringLiteral("ランク") : QStringLiteral("担当者");
    const QString next = QStringLiteral("select min(%1) from %2 where %1 > ?").arg(col, headers);
    const QString byDate = QStringLiteral("日付");
    if (!take(col + QStringLiteral(" is null"), {}, byDate))
        return false;
    QVariant group;
    if (listed < limit && !run.value(QStringLiteral("select min(%1) from %2").arg(col, headers), {}, &group))
        return false;
    for (int n = 0; !vk::isNullValue(group) && listed < limit; ++n) {
        if (n == kMaxGroups)
            return take(col + QStringLiteral(" >= ?"), {group}, col + QStringLiteral(", 日付"));
        if (!take(col + QStringLiteral(" = ?"), {group}, byDate))
            return false;
        if (listed < limit && !run.value(next, {group}, &group))
            return false;
    }
    return true;
}

std::optional<qint64> EstimateStore::nextNumber()
{
    const auto c = readCounter(db_, Counter::EstimateNumber);
    if (!c)
        return std::nullopt;
    return c->value.value_or(0) + 1;
}

}  // namespace store
