// The company settings record JisyaRec and its loader.
#include "core/ModVok.h"

void Load自社情報()
{
    // Every member starts from its start value on each load, so a field that
    // has become Null never keeps a value of an earlier load.
    JisyaRec = JisyaInfoRec{};

    vk::Recordset rs(DataDB, "select * from 自社情報 order by rowid");
    if (!rs.ok() || rs.bof() || rs.eof())
        return;
    rs.moveFirst();

    auto kept = [&](const char* field, QString& member) {
        const QVariant v = rs.value(QString::fromUtf8(field));
        if (!vk::isNullValue(v))
            member = v.toString();
    };
    auto withDefault = [&](const char* field, QString& member, const char* def) {
        member = vk::nzText(rs.value(QString::fromUtf8(field)), QString::fromUtf8(def));
    };
    auto switchTrue = [&](const char* field, bool& member) {
        member = vk::nzBool(rs.value(QString::fromUtf8(field)), true);
    };
    auto switchStrict = [&](const char* field, bool& member) {
        member = vk::isTrue(rs.value(QString::fromUtf8(field)));
    };

    kept("自社名", JisyaRec.自社名);
    kept("自社名2", JisyaRec.自社名2);
    kept("郵便番号", JisyaRec.郵便番号);
    kept("住所", JisyaRec.住所);
    kept("電話番号", JisyaRec.電話番号);
    kept("FAX", JisyaRec.FAX);
    withDefault("税区分", JisyaRec.税区分, "外税");
    withDefault("税端数", JisyaRec.税端数, "切り捨て");
    if (!rs.isNull("税率"))
        JisyaRec.税率 = vk::nzDouble(rs.value("税率"));
    {
        const QDateTime d = vk::toDateTime(rs.value("税実施"));
        JisyaRec.税実施 = d.isValid() ? QVariant(d.date()) : QVariant(QMetaType::fromType<QDate>());
    }
    if (!rs.isNull("税率2"))
        JisyaRec.税率2 = vk::nzDouble(rs.value("税率2"));
    withDefault("行金額端数", JisyaRec.行金額端数, "四捨五入");
    switchStrict("敬称登録", JisyaRec.敬称登録);
    switchStrict("ランク", JisyaRec.ランク);
    switchTrue("税計算", JisyaRec.税計算);
    switchTrue("担当登録", JisyaRec.担当登録);
    switchTrue("顧客クイック", JisyaRec.顧客クイック);
    switchTrue("顧客登録", JisyaRec.顧客登録);
    switchTrue("商品登録", JisyaRec.商品登録);
    switchTrue("商品区分", JisyaRec.商品区分);
    switchTrue("単位登録", JisyaRec.単位登録);
    switchTrue("摘要登録", JisyaRec.摘要登録);
    switchTrue("有効期限", JisyaRec.有効期限);
    switchTrue("支払条件", JisyaRec.支払条件);
    switchTrue("受渡場所", JisyaRec.受渡場所);
    switchTrue("見積書番号", JisyaRec.見積書番号);
    switchTrue("粗利表示", JisyaRec.粗利表示);
    kept("年号", JisyaRec.年号);
    withDefault("見積書用紙", JisyaRec.見積書用紙, "A4 Type A");
    withDefault("小数使用", JisyaRec.小数使用, "しない");
}
