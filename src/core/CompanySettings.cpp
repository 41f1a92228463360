// The company settings record JisyaRec and its loader.
#include "core/ModVok.h"

bool Load自社情報()
{
    vk::Recordset rs(DataDB, "select * from 自社情報 order by rowid");
    // A row that cannot be read changes nothing: the settings in force stay,
    // rather than an estimate being saved without tax or registrations.
    if (!rs.ok())
        return false;
    // Every member starts from its start value on each load, so a field that
    // has become Null never keeps a value of an earlier load.
    JisyaInfoRec rec{};
    if (rs.bof() || rs.eof()) {
        JisyaRec = rec;
        return true;
    }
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

    kept("自社名", rec.自社名);
    kept("自社名2", rec.自社名2);
    kept("郵便番号", rec.郵便番号);
    kept("住所", rec.住所);
    kept("電話番号", rec.電話番号);
    kept("FAX", rec.FAX);
    withDefault("税区分", rec.税区分, "外税");
    withDefault("税端数", rec.税端数, "切り捨て");
    if (!rs.isNull("税率"))
        rec.税率 = vk::nzDouble(rs.value("税率"));
    {
        const QDateTime d = vk::toDateTime(rs.value("税実施"));
        rec.税実施 = d.isValid() ? QVariant(d.date()) : QVariant(QMetaType::fromType<QDate>());
    }
    if (!rs.isNull("税率2"))
        rec.税率2 = vk::nzDouble(rs.value("税率2"));
    withDefault("行金額端数", rec.行金額端数, "四捨五入");
    switchStrict("敬称登録", rec.敬称登録);
    switchStrict("ランク", rec.ランク);
    switchTrue("税計算", rec.税計算);
    switchTrue("担当登録", rec.担当登録);
    switchTrue("顧客クイック", rec.顧客クイック);
    switchTrue("顧客登録", rec.顧客登録);
    switchTrue("商品登録", rec.商品登録);
    switchTrue("商品区分", rec.商品区分);
    switchTrue("単位登録", rec.単位登録);
    switchTrue("摘要登録", rec.摘要登録);
    switchTrue("有効期限", rec.有効期限);
    switchTrue("支払条件", rec.支払条件);
    switchTrue("受渡場所", rec.受渡場所);
    switchTrue("見積書番号", rec.見積書番号);
    switchTrue("粗利表示", rec.粗利表示);
    kept("年号", rec.年号);
    withDefault("見積書用紙", rec.見積書用紙, "A4 Type A");
    withDefault("小数使用", rec.小数使用, "しない");
    JisyaRec = rec;
    return true;
}

void Reload自社情報()
{
    if (!Load自社情報())
        ReportDbError(QStringLiteral("自社情報を読込み"), DataDB);
}
