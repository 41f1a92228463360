#pragma once
// The hint screen: the stored hint text of one hint button, keyed by the
// button's form name and control name, shown, edited, registered, deleted.
#include "platform/forms/Form.h"
#include "platform/input/Input.h"

class QLabel;

class Hint : public vk::Form {
    Q_OBJECT
public:
    Hint();
    static QString staticFormName() { return QStringLiteral("Hint"); }

    void Form_Load() override;

    void ReadHint();
    // Replaces the stored row of the key; false when nothing was stored.
    bool EntryHint();
    // Deletes the stored rows of the key and empties the box; false when
    // nothing was deleted.
    bool Deleteヒント();

    void cmd登録_Click();
    void cmdクリア_Click();
    void cmd削除_Click();
    void cmd編集_Click();
    void cmd閉じる_Click();

    QLabel *lblFormName, *lblCtlName, *lblFormTitle;
    vk::input::ImTextArea* txtContents;
    vk::input::CmdButton *cmd登録, *cmdクリア, *cmd削除, *cmd編集, *cmd閉じる;

private:
    bool haveKey() const;
};
