#include "masters/HosyuDeletes.h"

#include "platform/db/Recordset.h"

namespace hosyu {

namespace {

bool run(vk::Database& db, std::initializer_list<const char*> statements)
{
    for (const char* sql : statements)
        if (!db.exec(QString::fromUtf8(sql)))
            return false;
    return true;
}

}  // namespace

bool DelAllMitumoriList(vk::Database& db)
{
    return run(db, {"delete from 見積書", "delete from 見積書ヘッダ", "update 自社情報 set 見積書番号MAX = null"});
}

bool DelAllKokyaku(vk::Database& db)
{
    return run(db, {"delete from 顧客マスタ", "update 自社情報 set 顧客番号MAX = null"});
}

bool DelAllSyohin(vk::Database& db)
{
    return run(db, {"delete from 商品マスタ"});
}

bool DelAllCodeMaster(vk::Database& db)
{
    return run(db, {"update コードマスタ set sname = null "});
}

bool DeletePrintInfo(vk::Database& db)
{
    return run(db, {"delete from 印刷フォーム"});
}

bool Delete自社情報(vk::Database& db)
{
    if (!run(db, {"delete from 自社情報"}))
        return false;
    vk::Recordset rs = vk::Recordset::table(db, QStringLiteral("自社情報"));
    if (!rs.ok()) {
        db.setError(rs.error());
        return false;
    }
    // The row left when the delete did not take place is overwritten.
    rs.editFirstOrAddNew();
    const std::pair<const char*, QVariant> reset[] = {
        {"顧客登録", true},       {"担当登録", true},         {"商品登録", true},
        {"敬称登録", true},       {"単位登録", true},         {"摘要登録", true},
        {"有効期限", true},       {"ランク", true},           {"税計算", false},
        {"商品区分", true},       {"顧客区分", true},         {"受渡場所", true},
        {"小数使用", QStringLiteral("しない")}, {"行金額端数", QStringLiteral("四捨五入")},
        {"顧客クイック", true},   {"見積書番号max", 0},       {"粗利表示", true},
    };
    for (const auto& [field, value] : reset)
        rs.setValue(QString::fromUtf8(field), value);
    if (!rs.update()) {
        db.setError(rs.error());
        return false;
    }
    return true;
}

bool DelKokyaku(vk::Database& db, qint64 code)
{
    return db.exec(QStringLiteral("delete from 見積書 where 顧客コード = ?"), {code}) &&
           db.exec(QStringLiteral("delete from 見積書ヘッダ where 顧客コード = ?"), {code}) &&
           db.exec(QStringLiteral("delete from 顧客マスタ where code = ?"), {code});
}

QVector<qint64> KokyakuCodesByName(vk::Database& db, const QString& name)
{
    QVector<qint64> codes;
    for (const vk::Row& r : db.rows(QStringLiteral("select code from 顧客マスタ where 顧客名 = ? order by code"), {name}))
        codes << r.at(0).toLongLong();
    return codes;
}

bool KokyakuExists(vk::Database& db, qint64 code)
{
    return db.scalar(QStringLiteral("select count(*) from 顧客マスタ where code = ?"), {code}).toInt() > 0;
}

}  // namespace hosyu
