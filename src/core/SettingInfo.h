#pragma once
// The settings screen: the 26 settings of the 自社情報 row (tax rates and
// their date, date style, auto-registration switches, display switches,
// decimals, tax class and rounding, the estimate counter, the postal area).
#include "platform/forms/Form.h"
#include "platform/input/Input.h"

#include <optional>

namespace store {
struct CompanySettings;
enum class CompanyField;
}  // namespace store

class QCheckBox;
class QLabel;
class QTabWidget;

class SettingInfo : public vk::Form {
    Q_OBJECT
public:
    SettingInfo();
    static QString staticFormName() { return QStringLiteral("SettingInfo"); }

    void Form_Load() override;

    // Writes the controls into the row; with ask the user is asked first.
    // False when nothing was written.
    bool Entry設定(bool ask);
    void Read設定();
    void Clear設定();

    void cmd登録_Click();
    void cmdクリア_Click();
    void cmdメニュー_Click();
    void cmd閉じる_Click();

    QTabWidget* SSTab1;
    vk::input::ImContainer3D *ImFrame3D1, *ImFrame3D6;
    vk::input::ImNumber *txt税率, *txt税率2, *txt見積番号max;
    vk::input::ImDate* txt税実施;
    vk::input::ComboBox *cmb年号, *cmb行金額端数, *cmb小数使用, *cmb税区分, *cmb税端数;
    QCheckBox *chk顧客登録, *chk担当登録, *chk商品登録, *chk敬称登録, *chk単位登録, *chk有効期限, *chkランク,
        *chk税計算, *chk支払条件, *Chk商品区分登録, *chk受渡場所, *Chk顧客区分登録, *Chk粗利表示, *Chk摘要登録,
        *chk顧客クイック, *chkYubinEria;
    vk::input::ImText* txtYubinEriaName;
    vk::input::CmdButton *cmdメニュー, *cmd登録, *cmd削除, *cmdクリア, *cmd閉じる, *cmdHint;
    QLabel* Image1;

private:
    // A check box and the switch of the settings row that it shows.
    struct Switch {
        QCheckBox* box;
        std::optional<bool> store::CompanySettings::*member;
        store::CompanyField field;
    };
    QList<Switch> switches() const;
};
