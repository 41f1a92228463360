// The current product's lookups and the work tables behind the line grid's
// product, unit and remark drop-downs.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "store/CodeListStore.h"
#include "store/ProductStore.h"

namespace {

// The not-found state; the key member is the caller's.
void resetCurSyohin()
{
    CurSyohin.code = 0;
    CurSyohin.単位 = QString();
    CurSyohin.単価 = vk::Currency();
    CurSyohin.仕入単価 = vk::Currency();
    CurSyohin.粗利 = vk::Currency();
    CurSyohin.非課税 = false;
    CurSyohin.ふりがな = QString();
    CurSyohin.商品区分 = QString();
}

// Copies the product's fields (all but the name) into CurSyohin.
void takeProduct(const store::Product& p, bool withCode)
{
    if (withCode)
        CurSyohin.code = qint32(p.code);
    CurSyohin.単位 = store::shown(p.単位);
    CurSyohin.単価 = p.単価.value_or(vk::Currency());
    CurSyohin.仕入単価 = p.仕入単価.value_or(vk::Currency());
    CurSyohin.粗利 = p.粗利.value_or(vk::Currency());
    CurSyohin.非課税 = p.非課税;
    CurSyohin.ふりがな = store::bindText(p.ふりがな);
    CurSyohin.商品区分 = store::bindText(p.商品区分);
}

}  // namespace

void Mitumori::Seek商品with商品名()
{
    // A field the found product leaves Null never keeps the previous product's value.
    resetCurSyohin();
    bool ok = false;
    const auto p = store::ProductStore(DataDB).findByName(vk::nzText(CurSyohin.商品名), &ok);
    if (!ok) {
        ReportDbError(QStringLiteral("商品を読込"), DataDB);
        return;
    }
    if (p)
        takeProduct(*p, true);
}

void Mitumori::Seek商品withCode()
{
    const qint32 code = CurSyohin.code;
    resetCurSyohin();
    CurSyohin.商品名 = QVariant();
    bool ok = false;
    const auto p = store::ProductStore(DataDB).find(code, &ok);
    if (!ok) {
        ReportDbError(QStringLiteral("商品を読込"), DataDB);
        return;
    }
    if (!p)
        return;
    CurSyohin.商品名 = store::bindText(p->商品名);
    CurSyohin.code = code;
    takeProduct(*p, false);
}

void Mitumori::Read商品名in見積()
{
    // The copy is made again only when the product master changed since the
    // last one (a save that registers no new values changes nothing).
    store::ProductStore products(DataDB);
    const std::optional<qint64> stamp = products.changeStamp();
    if (stamp && productListStamp_ && *stamp == *productListStamp_)
        return;
    productListStamp_.reset();
    bool ok = false;
    const QVector<store::Product> list = products.list(QString(), store::ProductStore::Order::Code, &ok);
    if (!ok) {
        ReportDbError(QStringLiteral("商品一覧を読込"), DataDB);
        return;
    }
    QVector<vk::Row> rows;
    rows.reserve(list.size());
    for (const store::Product& p : list)
        rows.push_back({store::bindText(p.商品名), store::bindText(p.単位), store::bindMoney(p.単価),
                        store::bindMoney(p.仕入単価), store::bindMoney(p.粗利), p.非課税 ? 1 : 0, p.code});
    {
        vk::Transaction tx(WorkDB);
        ok = tx.ok() && WorkDB.exec(QStringLiteral("delete from w見積商品")) &&
             vk::insertRows(WorkDB, QStringLiteral("w見積商品"),
                            {QStringLiteral("商品名"), QStringLiteral("単位"), QStringLiteral("単価"),
                             QStringLiteral("仕入単価"), QStringLiteral("粗利"), QStringLiteral("非課税"),
                             QStringLiteral("商品コード")},
                            rows) &&
             tx.commit();
    }
    if (!ok)
        ReportDbError(QStringLiteral("商品一覧を読込"), WorkDB);
    else
        productListStamp_ = stamp;
    if (dat商品)
        dat商品->refresh();
}

namespace {

// Refills a one-field drop-down table with the used entries of a code list;
// the entries in order, or false when a statement failed.
bool refillCodeTable(const QString& table, const QString& kcode, QStringList* names)
{
    bool ok = false;
    *names = store::CodeListStore(DataDB).names(kcode, store::CodeListStore::Order::DisplayOrder, &ok);
    if (!ok) {
        ReportDbError(QStringLiteral("コード表を読込"), DataDB);
        return false;
    }
    QVector<vk::Row> rows;
    for (const QString& n : *names)
        rows.push_back({n});
    {
        vk::Transaction tx(WorkDB);
        ok = tx.ok() && WorkDB.exec(QStringLiteral("delete from ") + vk::quoteId(table)) &&
             vk::insertRows(WorkDB, table, {QStringLiteral("sname")}, rows) && tx.commit();
    }
    if (!ok)
        ReportDbError(QStringLiteral("一覧を作成"), WorkDB);
    return ok;
}

}  // namespace

void Mitumori::Read単位in見積()
{
    QStringList names;
    refillCodeTable(QStringLiteral("w見積単位参照"), QStringLiteral("単位"), &names);
    cmb単位->clearList();
    cmb単位->addItems(names);
    cmb単位->setEditText(QString());
    if (dat単位)
        dat単位->refresh();
}

void Mitumori::Read摘要in見積()
{
    QStringList names;
    refillCodeTable(QStringLiteral("w摘要参照"), QStringLiteral("摘要"), &names);
    if (dat摘要)
        dat摘要->refresh();
}

void Mitumori::Clear商品参照()
{
    productListStamp_.reset();
    if (!WorkDB.exec(QStringLiteral("delete from w見積商品")))
        ReportDbError(QStringLiteral("商品一覧を消去"), WorkDB);
    if (dat商品)
        dat商品->refresh();
}
