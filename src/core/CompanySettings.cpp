// The company settings record JisyaRec and its loader.
#include "core/ModVok.h"
#include "store/CompanySettingsStore.h"

bool Load自社情報()
{
    bool ok = false;
    const std::optional<store::CompanySettings> s = store::CompanySettingsStore(DataDB).read(&ok);
    // A row that cannot be read changes nothing: the settings in force stay,
    // rather than an estimate being saved without tax or registrations.
    if (!ok)
        return false;
    // Every member starts from its start value on each load, so a field that
    // has become Null never keeps a value of an earlier load.
    JisyaInfoRec rec{};
    if (!s) {
        JisyaRec = rec;
        return true;
    }

    const auto text = [](const store::Text& field, const QString& ifNull = QString()) {
        return field.value_or(ifNull);
    };
    rec.自社名 = text(s->自社名);
    rec.自社名2 = text(s->自社名2);
    rec.郵便番号 = text(s->郵便番号);
    rec.住所 = text(s->住所);
    rec.電話番号 = text(s->電話番号);
    rec.FAX = text(s->FAX);
    rec.税区分 = text(s->税区分, QStringLiteral("外税"));
    rec.税端数 = text(s->税端数, QStringLiteral("切り捨て"));
    rec.税率 = s->税率.value_or(0);
    rec.税実施 = s->税実施 ? QVariant(s->税実施->date()) : QVariant(QMetaType::fromType<QDate>());
    rec.税率2 = s->税率2.value_or(0);
    rec.行金額端数 = text(s->行金額端数, QStringLiteral("四捨五入"));
    // Two switches are on only when stored on; the others are on unless stored off.
    rec.敬称登録 = s->敬称登録.value_or(false);
    rec.ランク = s->ランク.value_or(false);
    rec.税計算 = s->税計算.value_or(true);
    rec.担当登録 = s->担当登録.value_or(true);
    rec.顧客クイック = s->顧客クイック.value_or(true);
    rec.顧客登録 = s->顧客登録.value_or(true);
    rec.商品登録 = s->商品登録.value_or(true);
    rec.商品区分 = s->商品区分.value_or(true);
    rec.単位登録 = s->単位登録.value_or(true);
    rec.摘要登録 = s->摘要登録.value_or(true);
    rec.有効期限 = s->有効期限.value_or(true);
    rec.支払条件 = s->支払条件.value_or(true);
    rec.受渡場所 = s->受渡場所.value_or(true);
    rec.見積書番号 = s->見積書番号.value_or(true);
    rec.粗利表示 = s->粗利表示.value_or(true);
    rec.年号 = text(s->年号);
    rec.見積書用紙 = text(s->見積書用紙, QStringLiteral("A4 Type A"));
    rec.小数使用 = text(s->小数使用, QStringLiteral("しない"));
    JisyaRec = rec;
    return true;
}

void Reload自社情報()
{
    if (!Load自社情報())
        ReportDbError(QStringLiteral("自社情報を読込み"), DataDB);
}
