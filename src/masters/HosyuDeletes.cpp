#include "masters/HosyuDeletes.h"

#include "platform/db/Recordset.h"
#include "store/CodeListStore.h"
#include "store/CustomerStore.h"
#include "store/EstimateStore.h"
#include "store/ProductStore.h"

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
    return store::EstimateStore(db).removeAll();
}

bool DelAllKokyaku(vk::Database& db)
{
    return store::CustomerStore(db).removeAll();
}

bool DelAllSyohin(vk::Database& db)
{
    return store::ProductStore(db).removeAll();
}

bool DelAllCodeMaster(vk::Database& db)
{
    return store::CodeListStore(db).clearAllNames();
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
    return store::CustomerStore(db).removeWithEstimates(code);
}

QVector<qint64> KokyakuCodesByName(vk::Database& db, const QString& name, bool* ok)
{
    return store::CustomerStore(db).codesByName(name, ok);
}

bool KokyakuExists(vk::Database& db, qint64 code, bool* ok)
{
    return store::CustomerStore(db).find(code, ok).has_value();
}

}  // namespace hosyu
