#pragma once
// The paper settings screen: the standard paper that a new estimate proposes
// (自社情報.見積書用紙), and the buttons that open the settings dialogs of the
// ten estimate layouts.
#include "platform/forms/Form.h"
#include "platform/input/Input.h"

class QLabel;

class SetDenpyo : public vk::Form {
    Q_OBJECT
public:
    SetDenpyo();
    static QString staticFormName() { return QStringLiteral("SetDenpyo"); }

    void Form_Load() override;

    void Forminit();
    void Read伝票設定();
    // Asks, then stores the list's text; false when nothing was stored.
    bool Entry伝票設定();
    void Read伝票用紙();

    void cmd登録_Click();
    void cmdメニュー_Click();
    void cmd閉じる_Click();

    QLabel* Label1;
    vk::input::ComboBox* cmb見積書用紙;
    vk::input::CmdButton *cmdMA4, *CSCmdBtn1, *CSCmdBtn2, *CSCmdBtn3, *CSCmdBtn4, *CSCmdBtn5, *CSCmdBtn6,
        *CSCmdBtn7, *CSCmdBtn8, *CSCmdBtn9;
    vk::input::CmdButton *cmd登録, *cmdメニュー, *cmd閉じる, *cmdHint;
};

// The ten paper texts in list order.
QStringList PaperTexts();
