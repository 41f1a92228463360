#pragma once
// FrmItemFind ("商品検索"): the modal dialog of the product lookup. The user
// lists products by a part of the name and a product class (検索, F5) or by
// the first kana of the reading (the 50 kana buttons), at most 2000 at a
// time with a blank row after them, and chooses one product (選択, F10, or
// a double-click) or, in multiple choice, marks products with a double-click
// and chooses them all. F9 clears, Esc closes without a choice.
#include "lookup/common/KanaButtons.h"
#include "lookup/common/LookupForm.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"
#include "store/ProductStore.h"

#include <QLabel>
#include <QPushButton>

namespace itemfind {

class FrmItemFind : public lookup::LookupForm {
    Q_OBJECT
public:
    explicit FrmItemFind(QWidget* parent = nullptr);
    ~FrmItemFind() override;

    // The load step: opens the data file given to show(), empties the
    // fields and the grid and lists the product classes. False (and nothing
    // more) when the data file cannot be opened.
    bool Form_Load() override;
    // The unload step: closes the connection to the data file.
    void Form_Unload() override;

    void Form_KeyDown(int& keyCode, int shift) override;

    void FormInit();
    void InitGrid();
    void Clear商品検索();
    void Read商品区分();
    void ReadData商品参照();
    void ReadSansyo(const QString& caption);
    void Get商品チェックマーク();
    void Exec商品選択();
    void Chg選択モード();
    void cmd閉じる_Click();

    vk::grid::Grid* TDBGrid;
    vk::input::ImText* txt商品名;
    vk::input::ComboBox* cmb商品区分;
    vk::input::ImNumber* num商品数;
    vk::input::CmdButton *cmd選択モード, *cmdマーク, *cmd顧客参照, *cmdクリア, *cmd選択, *cmd閉じる;
    QVector<vk::input::CmdButton*> cmd50;
    QLabel* Msg検索中;
    QLabel* lblKeys;

    // Closing by the window's own close command: no choice.
    void reject() override;

private:
    void buildControls();
    // The products found go into the store, with the blank row after them,
    // and the grid reads it again; the count box shows how many.
    void fillStore(const QVector<store::Product>& products);
    void TDBGrid_DblClick();
};

}  // namespace itemfind
