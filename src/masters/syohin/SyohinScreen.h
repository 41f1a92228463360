#pragma once
// The product screen (caption "商品情報"): the product master 商品マスタ
// edited in a two-part grid over the work table w商品マスタ, or one product
// at a time in the detail panel; the marked products deleted; the list
// printed; a product found through the product lookup.
//
// The grid's rows live in the work table until 登録 writes them all back
// (one transaction); the panel saves its product straight into the master
// and into the product's grid row, so unregistered grid edits stay.
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"  // Grid.h keeps a QPointer to it
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

#include <QList>

class QCheckBox;
class QLabel;
class QProgressBar;

class syohin : public vk::Form {
    Q_OBJECT
public:
    syohin();
    ~syohin() override;
    static QString staticFormName() { return QStringLiteral("syohin"); }

    // Grid columns (fields of w商品マスタ in this order).
    enum Col { cチェック = 0, cCode, c商品名, c単位, c単価, c仕入単価, c粗利, c非課税, c商品区分, cふりがな };

    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;

    // ---- the grid ----------------------------------------------------------------
    void Forminit();
    // Empties the grid and the count, rebuilds the unit and class lists
    // (which empties the class filter).
    void Clear商品マスタ();
    // Lists the products of the class filter (all when it is empty) by name.
    // A failed read is shown and leaves the grid as it was.
    bool Read商品マスタ();
    // Writes every named row of the grid to the master in one transaction;
    // a row without a code gets a free one first. With ask, the user is
    // asked first. True when the rows were written; a failure is shown and
    // nothing is written.
    bool Entry商品マスタ(bool ask);
    // Deletes the marked products (after asking) from the master and the grid.
    void LineDelete商品マスタ();
    void Read商品マスタ単位();
    void Read商品マスタ商品区分();
    // A code above every code of 商品マスタ and of w商品マスタ: a new product
    // never takes the code of a stored product (listed or hidden by the
    // filter) nor of another grid row. 0 when the master cannot be read.
    qint64 NewCode();

    // ---- the detail panel -----------------------------------------------------------
    void Clear商品詳細();
    // Saves the panel into 商品マスタ; true when saved.
    bool Entry商品詳細();
    void cmd新規_Click();
    void cmd詳細_Click();
    void cmd詳細閉じる_Click();
    // Gross profit on leaving a price box.
    void 粗利詳細();

    // ---- buttons and grid events ------------------------------------------------------
    void cmd読込_Click();
    void cmdメニュー_Click();
    void Exec商品参照();
    void cmd登録_Click();
    void cmd削除_Click();
    void cmd印刷_Click();
    void Exec商品リスト印刷(int index);
    void cmdクリア_Click();
    void cmd閉じる_Click();
    // After a cell edit: a new row's code, the gross profit, new unit and class texts.
    void Check商品マスタ行(int col);

    // Controls.
    vk::input::CmdButton *cmd読込, *cmdメニュー, *cmd商品参照, *cmd登録, *cmd削除, *cmd印刷, *cmd詳細, *cmdクリア,
        *cmd新規, *cmd閉じる, *cmdHint;
    vk::input::ComboBox* cmb商品区分選択;
    QLabel* lbl登録数;
    QProgressBar* Pbar;
    vk::grid::Grid* Grid商品マスタ;
    vk::grid::WorkTableModel *dat商品一覧 = nullptr, *dat単位 = nullptr, *dat商品区分 = nullptr;
    vk::grid::DropDown *DD単位, *DD商品マスタ区分;

    vk::input::ImContainer3D* Cn商品詳細;
    vk::input::ImNumber *numCode, *num単価, *num仕入単価, *num粗利;
    vk::input::ImText *txt品名, *txtふりがな;
    vk::input::ComboBox *cmb商品区分, *cmb単位;
    QCheckBox* chk非課税;
    vk::input::CmdButton *cmd詳細登録, *cmd詳細クリア, *cmd詳細閉じる;

    vk::input::ImContainer3D* SelEnt;
    QList<vk::input::CmdButton*> cmd印刷サブ;

private:
    void buildGrid();
    void buildPanel();
    void buildPrintPanel();
    void setCountLabel();
    // The rows of the code list kcode into the work table and the boxes.
    void readCodeList(const QString& kcode, vk::grid::WorkTableModel* table, QList<vk::input::ComboBox*> boxes);
    // Puts the grid on the row of a product code, or after its last row
    // when no row has it; column 商品名, with the focus.
    void gotoCode(const QVariant& code);
    // The panel's product into its grid row (added when the grid has none
    // and the product belongs to the listed class).
    void panelToGrid(qint64 code);
    void focusChanged(QWidget* old, QWidget* now);
    void centre(QWidget* panel);

    // The class the grid lists (the filter of the last load; empty: all).
    QString listedClass_;
};
