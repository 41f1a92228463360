#pragma once
// FrmCustFind ("顧客参照"): the modal dialog of the customer lookup. The user
// lists customers by parts of the telephone number, the reading, the name
// and the address (検索, F5; the filled boxes apply together) or by the
// first kana of the reading (the 50 kana buttons), in reading order, and
// chooses one (選択, F10, or a double-click on a row). Esc closes without a
// choice; the picture button at the boxes empties them and the list.
//
// The list is the work table w顧客参照 of the work file, which each search
// empties and refills; the grid shows that table.
#include "lookup/common/KanaButtons.h"
#include "lookup/common/LookupForm.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

#include <QLabel>
#include <QPointer>

namespace custfind {

class FrmCustFind : public lookup::LookupForm {
    Q_OBJECT
public:
    explicit FrmCustFind(QWidget* parent = nullptr);
    ~FrmCustFind() override;

    // The load step: the grid is bound to w顧客参照 of the work file given
    // to FormShow, the table and the boxes are emptied. A work file that
    // cannot be opened leaves the grid unbound and empty; the dialog shows.
    bool Form_Load() override;
    // The unload step: closes the connection to the work file.
    void Form_Unload() override;

    void Form_KeyDown(int& keyCode, int shift) override;

    void FormInit();
    void Clear顧客参照(bool boxesToo);
    void Exec顧客検索();
    void Exec顧客選択();
    void ReadSansyo(const QString& caption);
    void cmdクリア_Click();

    vk::grid::Grid* Grid参照;
    vk::input::ImText *txt電話番号, *txtかな, *txt顧客名, *txt住所1;
    vk::input::CmdButton *cmd顧客参照, *cmd選択, *cmd閉じる, *cmdクリア;
    QVector<vk::input::CmdButton*> cmd50;
    QLabel* Msg検索中;
    QLabel* lblKeys;

private:
    void buildControls();
    // The grid shows the table as it is now.
    void refreshList();

    // dat参照: the work table behind the grid, while the work file is open.
    QPointer<vk::grid::WorkTableModel> dat参照;
};

}  // namespace custfind
