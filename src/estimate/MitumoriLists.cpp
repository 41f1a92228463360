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
    // Copied inside SQLite in one statement, and again only when the
    // product master changed since the copy the work file holds (a save
    // that registers no new values changes nothing).
    bool copied = false;
    const bool ok = store::ProductStore(DataDB).updatePickList(WorkDB, QStringLiteral("w見積商品"), &copied);
    if (!ok)
        ReportDbError(QStringLiteral("商品一覧を読込"), WorkDB);
    if (dat商品 && (copied || !ok))
        dat商品->refresh();
}

namespace {

// Refills a one-field drop-down table with the used entries of a code
// list, in display order, copied inside SQLite; the table's entries after
// it (as they were when the copy failed, the failure shown).
QStringList refillCodeTable(const QString& table, const QString& kcode)
{
    if (!store::CodeListStore(DataDB).copyNames(kcode, store::CodeListStore::Order::DisplayOrder, WorkDB, table))
        ReportDbError(QStringLiteral("コード表を読込"), WorkDB);
    bool ok = false;
    const QVector<vk::Row> rows =
        WorkDB.rows(QStringLiteral("select sname from %1 order by rowid").arg(vk::quoteId(table)), {}, &ok);
    if (!ok)
        ReportDbError(QStringLiteral("一覧を作成"), WorkDB);
    QStringList names;
    names.reserve(rows.size());
    for (const vk::Row& r : rows)
        names << vk::nzText(r.value(0));
    return names;
}

}  // namespace

void Mitumori::Read単位in見積()
{
    const QStringList names = refillCodeTable(QStringLiteral("w見積単位参照"), QStringLiteral("単位"));
    cmb単位->clearList();
    cmb単位->addItems(names);
    cmb単位->setEditText(QString());
    if (dat単位)
        dat単位->refresh();
}

void Mitumori::Read摘要in見積()
{
    refillCodeTable(QStringLiteral("w摘要参照"), QStringLiteral("摘要"));
    if (dat摘要)
        dat摘要->refresh();
}

void Mitumori::Clear商品参照()
{
    // The mark goes first: a table emptied under it would pass for the copy.
    if (!store::ProductStore::forgetPickList(WorkDB, QStringLiteral("w見積商品")) ||
        !WorkDB.exec(QStringLiteral("delete from w見積商品")))
        ReportDbError(QStringLiteral("商品一覧を消去"), WorkDB);
    if (dat商品)
        dat商品->refresh();
}
