#pragma once
// The company information screen: the own company's name, second name line,
// postal code, address, telephone and fax number in the 自社情報 row.
#include "platform/forms/Form.h"
#include "platform/input/Input.h"

class JisyaInfo : public vk::Form {
    Q_OBJECT
public:
    JisyaInfo();
    static QString staticFormName() { return QStringLiteral("JisyaInfo"); }

    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;

    void Clear自社情報();
    void Read自社情報();
    // Asks, then writes the six boxes into the first row (or a new row).
    // False when nothing was written.
    bool Entry自社情報();
    // Asks, then replaces the row by one holding only an empty 自社名.
    bool Delete自社情報();

    void cmd戻る_Click();
    void cmdメニュー_Click();
    void cmd登録_Click();
    void cmd削除_Click();
    void cmdクリア_Click();
    void cmd閉じる_Click();

    vk::input::ImText *txt自社名, *txt自社名2, *txt郵便番号, *txt住所, *txt電話番号, *txtFAX;
    vk::input::CmdButton *cmd戻る, *cmdメニュー, *cmd登録, *cmd削除, *cmdクリア, *cmd閉じる, *cmdHint;

private:
    void txt郵便番号_LostFocus();
};
