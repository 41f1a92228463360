/*
 * Carries out the deletes and customer lookups of the maintenance screen by building a store on
 * the caller's connection for a single call and handing its result straight back. No state is kept
 * between calls, and no transaction is begun or ended here, so the caller must have one open
 * around the deletes. Only the reset of the company settings prepares data of its own before it
 * calls its store.
 */
#include "masters/HosyuDeletes.h"

#include "store/CodeListStore.h"
#include "store/CompanySettingsStore.h"
#include "store/CustomerStore.h"
#include "store/EstimateStore.h"
#include "store/LayoutStore.h"
#include "store/ProductStore.h"

namespace hosyu {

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
    return store::LayoutStore(db).removeAll();
}

bool Delete自社情報(vk::Database& db)
{
    // The row goes and one of default switches takes its place; every other
    // field of it is Null.
    using F = store::CompanyField;
    store::CompanySettings s;
    QList<F> fields;
    // Value and field id go through one call, so that the row and the field list handed to replace
    // stay in step; a new default needs its own line here, or the field ends up Null.
    const auto set = [&](auto& member, const auto& value, F f) { store::setField(member, value, fields, f); };
    set(s.顧客登録, true, F::顧客登録);
    set(s.担当登録, true, F::担当登録);
    set(s.商品登録, true, F::商品登録);
    set(s.敬称登録, true, F::敬称登録);
    set(s.単位登録, true, F::単位登録);
    set(s.摘要登録, true, F::摘要登録);
    set(s.有効期限, true, F::有効期限);
    set(s.ランク, true, F::ランク);
    set(s.税計算, false, F::税計算);
    set(s.商品区分, true, F::商品区分);
    set(s.顧客区分, true, F::顧客区分);
    set(s.受渡場所, true, F::受渡場所);
    set(s.小数使用, QStringLiteral("しない"), F::小数使用);
    set(s.行金額端数, QStringLiteral("四捨五入"), F::行金額端数);
    set(s.顧客クイック, true, F::顧客クイック);
    set(s.見積書番号max, qint64(0), F::見積書番号max);
    set(s.粗利表示, true, F::粗利表示);
    return store::CompanySettingsStore(db).replace(s, fields);
}

bool DelKokyaku(vk::Database& db, qint64 code)
{
    return store::CustomerStore(db).removeWithEstimates(code);
}

QVector<qint64> KokyakuCodesByName(vk::Database& db, const QString& name, bool* ok)
{
    return store::CustomerStore(db).codesByName(name, ok);
}

// Check ok before the result: false alone does not tell a missing customer from a failed read.
bool KokyakuExists(vk::Database& db, qint64 code, bool* ok)
{
    return store::CustomerStore(db).find(code, ok).has_value();
}

}  // namespace hosyu
