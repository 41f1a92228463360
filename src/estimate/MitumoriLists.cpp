// The current product's lookups and the work tables behind the line grid's
// product, unit and remark drop-downs.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"

namespace {

const QString kDataAlias = QStringLiteral("vokdata");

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

// Copies the product row's fields (all but the name) into CurSyohin.
void takeProduct(const vk::Recordset& rs, bool withCode)
{
    if (withCode)
        CurSyohin.code = qint32(vk::nzLong(rs.value(QStringLiteral("code"))));
    CurSyohin.単位 = vk::nzText(rs.value(QStringLiteral("単位")));
    CurSyohin.単価 = vk::Currency::fromVariant(rs.value(QStringLiteral("単価")));
    CurSyohin.仕入単価 = vk::Currency::fromVariant(rs.value(QStringLiteral("仕入単価")));
    CurSyohin.粗利 = vk::Currency::fromVariant(rs.value(QStringLiteral("粗利")));
    CurSyohin.非課税 = vk::isTrue(rs.value(QStringLiteral("非課税")));
    const QVariant kana = rs.value(QStringLiteral("ふりがな"));
    CurSyohin.ふりがな = vk::isNullValue(kana) ? QVariant() : kana;
    const QVariant cls = rs.value(QStringLiteral("商品区分"));
    CurSyohin.商品区分 = vk::isNullValue(cls) ? QVariant() : cls;
}

}  // namespace

void Mitumori::Seek商品with商品名()
{
    // A field the found product leaves Null never keeps the previous product's value.
    resetCurSyohin();
    vk::Recordset rs(DataDB, QStringLiteral("select * from 商品マスタ where 商品名 = ? order by rowid limit 1"),
                     {vk::nzText(CurSyohin.商品名)});
    if (!rs.ok()) {
        ReportDbError(QStringLiteral("商品を読込"), DataDB);
        return;
    }
    if (rs.isEmpty())
        return;
    rs.moveFirst();
    takeProduct(rs, true);
}

void Mitumori::Seek商品withCode()
{
    const qint32 code = CurSyohin.code;
    resetCurSyohin();
    CurSyohin.商品名 = QVariant();
    vk::Recordset rs(DataDB, QStringLiteral("select * from 商品マスタ where code = ? limit 1"), {code});
    if (!rs.ok()) {
        ReportDbError(QStringLiteral("商品を読込"), DataDB);
        return;
    }
    if (rs.isEmpty())
        return;
    rs.moveFirst();
    const QVariant name = rs.value(QStringLiteral("商品名"));
    CurSyohin.商品名 = vk::isNullValue(name) ? QVariant() : name;
    CurSyohin.code = code;
    takeProduct(rs, false);
}

void Mitumori::Read商品名in見積()
{
    bool ok = WorkDB.attach(DataFile, kDataAlias);
    if (ok) {
        {
            vk::Transaction tx(WorkDB);
            ok = tx.ok() && WorkDB.exec(QStringLiteral("delete from w見積商品")) &&
                 WorkDB.exec(QStringLiteral(
                     "insert into w見積商品 (商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品コード) "
                     "select 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, code from vokdata.商品マスタ order by code")) &&
                 tx.commit();
        }
        const QString err = WorkDB.lastError();
        WorkDB.detach(kDataAlias);
        if (!ok)
            WorkDB.setError(err);
    }
    if (!ok)
        ReportDbError(QStringLiteral("商品一覧を読込"), WorkDB);
    if (dat商品)
        dat商品->refresh();
}

namespace {

// Refills a one-field drop-down table with the used entries of a code list;
// the entries in order, or false when a statement failed.
bool refillCodeTable(const QString& table, const QString& kcode, QStringList* names)
{
    bool ok = false;
    const auto rows = DataDB.rows(QStringLiteral("select sname from コードマスタ where kcode = ? "
                                                 "order by 表示順, code"),
                                  {kcode}, &ok);
    if (!ok) {
        ReportDbError(QStringLiteral("コード表を読込"), DataDB);
        return false;
    }
    for (const vk::Row& r : rows)
        if (!vk::isNullValue(r.value(0)))
            *names << r.value(0).toString();
    vk::Transaction tx(WorkDB);
    ok = tx.ok() && WorkDB.exec(QStringLiteral("delete from ") + vk::quoteId(table));
    for (int i = 0; ok && i < names->size(); ++i)
        ok = WorkDB.exec(QStringLiteral("insert into ") + vk::quoteId(table) + QStringLiteral(" (sname) values (?)"),
                         {names->at(i)});
    ok = ok && tx.commit();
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
    if (!WorkDB.exec(QStringLiteral("delete from w見積商品")))
        ReportDbError(QStringLiteral("商品一覧を消去"), WorkDB);
    if (dat商品)
        dat商品->refresh();
}
